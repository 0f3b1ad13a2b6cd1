import QtQuick
import QtTest
import Tarvos

// Units, conversion, the display reading and the weigh and accumulate steps.
TestCase {
    name: "WeighingRules"

    function test_normalizeUnit_data() {
        return [
            { tag: "empty", unit: "", expected: "kg" },
            { tag: "null", unit: null, expected: "kg" },
            { tag: "公斤", unit: "公斤", expected: "kg" },
            { tag: "千克", unit: "千克", expected: "kg" },
            { tag: "KG with blanks", unit: " KG ", expected: "kg" },
            { tag: "斤", unit: "斤", expected: "jin" },
            { tag: "市斤", unit: "市斤", expected: "jin" },
            { tag: "克", unit: "克", expected: "g" },
            { tag: "G", unit: "G", expected: "g" },
            { tag: "箱", unit: "箱", expected: "kg" },
            { tag: "kgs is not kg", unit: "kgs", expected: "kg" },
            { tag: "gram word", unit: "gram", expected: "kg" }
        ]
    }

    function test_normalizeUnit(row) {
        compare(WeighingRules.normalizeUnit(row.unit), row.expected)
    }

    // 1.5 kg is 3 斤 is 1500 g, and back.
    function test_convertWeight_data() {
        return [
            { tag: "kg to 斤", value: 1.5, from: "公斤", to: "斤", expected: 3 },
            { tag: "kg to 克", value: 1.5, from: "公斤", to: "克", expected: 1500 },
            { tag: "kg to g", value: 1.5, from: "公斤", to: "g", expected: 1500 },
            { tag: "kg to 千克", value: 1.5, from: "公斤", to: "千克", expected: 1.5 },
            { tag: "kg to KG", value: 1.5, from: "公斤", to: "KG", expected: 1.5 },
            { tag: "kg to empty", value: 1.5, from: "公斤", to: "", expected: 1.5 },
            { tag: "kg to 箱", value: 1.5, from: "公斤", to: "箱", expected: 1.5 },
            { tag: "斤 to kg", value: 3, from: "斤", to: "公斤", expected: 1.5 },
            { tag: "斤 to g", value: 3, from: "斤", to: "克", expected: 1500 },
            { tag: "g to 斤", value: 1500, from: "g", to: "斤", expected: 3 },
            { tag: "text number", value: "1.5", from: "公斤", to: "斤", expected: 3 },
            { tag: "negative", value: -0.5, from: "公斤", to: "斤", expected: -1 },
            { tag: "not a number", value: "abc", from: "公斤", to: "斤", expected: 0 },
            { tag: "null", value: null, from: "公斤", to: "斤", expected: 0 }
        ]
    }

    function test_convertWeight(row) {
        fuzzyCompare(WeighingRules.convertWeight(row.value, row.from, row.to), row.expected, 1e-12)
    }

    function test_displayReading_data() {
        return [
            { tag: "display outputs", display: { displayUnitText: "斤", displayWeight: 2.5, _displayUnitText: "公斤", unitText: "克", weightValue: 9 }, unit: "斤", value: 2.5 },
            { tag: "private outputs", display: { _displayUnitText: "公斤", _displayWeight: 1.25, unitText: "斤", weightValue: 9 }, unit: "公斤", value: 1.25 },
            { tag: "empty unit falls back", display: { displayUnitText: "", _displayUnitText: "", unitText: "斤", weightValue: 4 }, unit: "斤", value: 4 },
            { tag: "nothing", display: {}, unit: "", value: 0 },
            { tag: "not a number", display: { displayUnitText: "公斤", displayWeight: NaN }, unit: "公斤", value: 0 }
        ]
    }

    function test_displayReading(row) {
        var reading = WeighingRules.displayReading(row.display)
        compare(reading.unit, row.unit)
        compare(reading.value, row.value)
    }

    // The weight and total texts that weighing 1.5 kg into a row gives.
    function test_weigh_data() {
        return [
            { tag: "斤 row", rowUnit: "斤", price: "6.80", weight: "3.00", total: "20.40" },
            { tag: "克 row", rowUnit: "克", price: "0.01", weight: "1500.00", total: "15.00" },
            { tag: "g row", rowUnit: "g", price: "0", weight: "1500.00", total: "0.00" },
            { tag: "公斤 row", rowUnit: "公斤", price: "10", weight: "1.50", total: "15.00" },
            { tag: "箱 row", rowUnit: "箱", price: "2", weight: "1.50", total: "3.00" },
            { tag: "empty unit", rowUnit: "", price: "", weight: "1.50", total: "0.00" }
        ]
    }

    function test_weigh(row) {
        var reading = { unit: "公斤", value: 1.5 }
        var texts = WeighingRules.withWeight(WeighingRules.weighedValue(reading, row.rowUnit), row.price)
        compare(texts.weight, row.weight)
        compare(texts.total, row.total)
    }

    function test_accumulate_data() {
        return [
            { tag: "empty weight is weighing", weight: "", expected: "3.00" },
            { tag: "adds", weight: "1.25", expected: "4.25" },
            { tag: "not a number counts 0", weight: "x", expected: "3.00" }
        ]
    }

    function test_accumulate(row) {
        var value = WeighingRules.accumulatedValue(row.weight, { unit: "公斤", value: 1.5 }, "斤")
        compare(WeighingRules.withWeight(value, "1").weight, row.expected)
    }

    // The total uses the exact new value and the stored text of the other
    // factor: 0.333 kg at 3.00 is 1.00 (0.999); then the price 3 again
    // multiplies the stored 0.33 and gives 0.99.
    function test_totalsUseTheExactNewValue() {
        var weighed = WeighingRules.withWeight(0.333, "3.00")
        compare(weighed.weight, "0.33")
        compare(weighed.total, "1.00")
        var repriced = WeighingRules.withPrice(3, weighed.weight)
        compare(repriced.price, "3.00")
        compare(repriced.total, "0.99")
    }

    function test_negativeReadingGivesNegativeAmounts() {
        var texts = WeighingRules.withWeight(WeighingRules.weighedValue({ unit: "公斤", value: -0.5 }, "斤"), "2")
        compare(texts.weight, "-1.00")
        compare(texts.total, "-2.00")
    }

    // A weight or a price whose total cannot be held leaves the row as it is.
    function test_amountsBeyondTheLimitAreRefused_data() {
        return [
            { tag: "weight too large", weight: 1e13, price: "1", refused: true },
            { tag: "total too large", weight: 1e7, price: "1000000", refused: true },
            { tag: "total just fits", weight: 999999.99, price: "9999999", refused: false }
        ]
    }

    function test_amountsBeyondTheLimitAreRefused(row) {
        compare(WeighingRules.withWeight(row.weight, row.price) === null, row.refused)
        compare(WeighingRules.withPrice(Number(row.price), String(row.weight)) === null, row.refused)
    }

    function test_weighRefusal_data() {
        return [
            { tag: "disconnected", connected: false, status: "ST", overload: false, action: "称重", text: "称重传感器未连接，无法称重" },
            { tag: "disconnected and overloaded", connected: false, status: "F", overload: true, action: "累加", text: "称重传感器未连接，无法累加" },
            { tag: "error status", connected: true, status: "F", overload: true, action: "称重", text: "称重传感器异常，无法称重" },
            { tag: "overload", connected: true, status: "ST", overload: true, action: "累加", text: "称重传感器超载，无法累加" },
            { tag: "unstable is taken", connected: true, status: "US", overload: false, action: "称重", text: "" },
            { tag: "stable", connected: true, status: "ST", overload: false, action: "称重", text: "" },
            { tag: "no action named", connected: false, status: "", overload: false, action: undefined, text: "称重传感器未连接，无法称重" }
        ]
    }

    function test_weighRefusal(row) {
        compare(WeighingRules.weighRefusal(row.connected, row.status, row.overload, row.action), row.text)
    }

    // A press of "称重" or "累加" on a 斤 row of 1 斤 with 1.5 kg on the
    // scale (-0.5 kg after a tare with the pan emptied, 0 on an empty pan).
    function test_readingFor_data() {
        var display = { displayUnitText: "公斤", displayWeight: 1.5 }
        var below = { displayUnitText: "公斤", displayWeight: -0.5 }
        var empty = { displayUnitText: "公斤", displayWeight: 0 }
        var row = { weight: "1.00", unit: "斤" }
        return [
            { tag: "weigh", display: display, row: row, connected: true, accumulate: false, taken: { value: 3 } },
            { tag: "accumulate", display: display, row: row, connected: true, accumulate: true, taken: { value: 4 } },
            { tag: "refused", display: display, row: row, connected: false, accumulate: true, taken: { refusal: "称重传感器未连接，无法累加" } },
            { tag: "no row", display: display, row: null, connected: false, accumulate: false, taken: null },
            { tag: "negative kept", display: below, row: row, connected: true, accumulate: false, taken: { value: -1 } },
            { tag: "negative sold, weigh", display: below, row: row, connected: true, accumulate: false,
              refuseNegative: true, taken: { refusal: "重量为负，无法称重" } },
            { tag: "negative sold, accumulate", display: below, row: row, connected: true, accumulate: true,
              refuseNegative: true, taken: { refusal: "重量为负，无法累加" } },
            { tag: "zero sold", display: empty, row: row, connected: true, accumulate: false,
              refuseNegative: true, taken: { value: 0 } }
        ]
    }

    function test_readingFor(row) {
        var scale = { connected: row.connected, statusCode: "ST", overload: false,
                      refuseNegative: row.refuseNegative === true }
        compare(WeighingRules.readingFor(row.display, row.row, scale, row.accumulate), row.taken)
    }

    function test_readingForWithoutADisplayWarns() {
        ignoreWarning("[Tarvos] 未绑定 WeightDisplay，无法回填称重值")
        compare(WeighingRules.readingFor(null, { weight: "", unit: "" },
                                         { connected: true, statusCode: "ST", overload: false }, false), null)
    }
}
