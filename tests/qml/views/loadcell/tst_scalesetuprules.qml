import QtQuick
import QtTest
import Tarvos

// The rules of the scale set-up screens as plain functions: the wizard's text
// matching and weight entry, the parameter form's echo mapping, baud answers,
// full scale and the read-back's scan of the received text.
TestCase {
    name: "ScaleSetupRules"

    function test_normalizeAndContain_data() {
        return [
            { tag: "line breaks between words", haystack: "Completed,\r\nplease proceed\tto the next step.", needle: "Completed, please proceed to the next step.", found: true },
            { tag: "inside weight data", haystack: "ST+00001.000,1,0\r\nCalibration Complete\r\nST+0", needle: "Calibration Complete", found: true },
            { tag: "lower case", haystack: "calibration complete", needle: "Calibration Complete", found: false },
            { tag: "without the full stop", haystack: "Completed, please proceed to the next step", needle: "Completed, please proceed to the next step.", found: false },
            { tag: "empty needle", haystack: "anything", needle: "  ", found: false },
            { tag: "missing haystack", haystack: undefined, needle: "x", found: false }
        ]
    }

    function test_normalizeAndContain(data) {
        compare(CalibrationRules.containsNormalized(data.haystack, data.needle), data.found)
    }

    function test_normalizeForMatch() {
        compare(CalibrationRules.normalizeForMatch("  a\r\n\t b  "), "a b")
        compare(CalibrationRules.normalizeForMatch(null), "")
    }

    function test_expectedWeightFromPrompt_data() {
        return [
            { tag: "grams", text: "Please place the 50000 g standard weight", kg: 50 },
            { tag: "capitals without blank", text: "PLEASE PLACE THE 2500G STANDARD WEIGHT", kg: 2.5 },
            { tag: "line break inside", text: "Please place\r\nthe 1000 g standard weight", kg: 1 },
            { tag: "zero grams", text: "Please place the 0 g standard weight", kg: 0 },
            { tag: "first of two", text: "Please place the 2000 g standard weight\r\nPlease place the 5000 g standard weight", kg: 2 },
            { tag: "no prompt", text: "Calibrating in progress", kg: 0 }
        ]
    }

    function test_expectedWeightFromPrompt(data) {
        compare(CalibrationRules.extractExpectedWeightKg(data.text), data.kg)
    }

    function test_formatKg() {
        compare(CalibrationRules.formatKg(50), "50")
        compare(CalibrationRules.formatKg(2.5), "2.5")
        compare(CalibrationRules.formatKg(0.001), "0.001")
        compare(CalibrationRules.formatKg(0), "")
        compare(CalibrationRules.formatKg(-1), "")
        compare(CalibrationRules.formatKg(undefined), "")
    }

    // The grams sent with AT+WCAL=; NaN keeps "确定" disabled.
    function test_gramsForEntry_data() {
        return [
            { tag: "empty", text: "", grams: NaN },
            { tag: "letters", text: "abc", grams: NaN },
            { tag: "zero", text: "0", grams: NaN },
            { tag: "negative", text: "-1", grams: NaN },
            { tag: "rounds to 0 g", text: "0.0004", grams: NaN },
            { tag: "half a gram rounds up", text: "0.0005", grams: 1 },
            { tag: "leading blank", text: " 20", grams: 20000 },
            { tag: "unit after the number", text: "1.5kg", grams: 1500 },
            { tag: "exponent", text: "2e1", grams: 20000 },
            { tag: "largest whole number", text: "999999999999", grams: 999999999999000 },
            { tag: "too large to write digit for digit", text: "1e12", grams: NaN },
            { tag: "infinite", text: "1e400", grams: NaN }
        ]
    }

    function test_gramsForEntry(data) {
        const grams = CalibrationRules.gramsForEntry(data.text)
        if (isNaN(data.grams))
            verify(isNaN(grams), "got " + grams)
        else
            compare(grams, data.grams)
    }

    function test_statusTexts_data() {
        const base = { zcalInProgress: false, zcalDone: false, weightPlacedConfirmed: false,
                       wcalIssued: false, wcalInProgress: false, wcalDone: false, wcalExpectedKg: 0 }
        function with_(changes) { return Object.assign({}, base, changes) }
        return [
            { tag: "not started", stage: 0, s: base, text: "点击开始校准，按步骤完成流程" },
            { tag: "zero sent", stage: 1, s: base, text: "请进行第一步：校准零点" },
            { tag: "zero running", stage: 1, s: with_({ zcalInProgress: true }), text: "校准中，请保持平台清空" },
            { tag: "zero done", stage: 2, s: base, text: "零点校准完成,请进行下一步" },
            { tag: "weight placed", stage: 2, s: with_({ weightPlacedConfirmed: true }), text: "请放入校准使用的砝码" },
            { tag: "weight asked for", stage: 2, s: with_({ wcalIssued: true, wcalExpectedKg: 2.5 }), text: "您未放入 2.5Kg的标准砝码" },
            { tag: "weight running after a prompt", stage: 2, s: with_({ wcalIssued: true, wcalExpectedKg: 2.5, wcalInProgress: true }), text: "校准中，请等待..." },
            { tag: "weight sent", stage: 2, s: with_({ wcalIssued: true }), text: "校准中，请等待..." },
            { tag: "third step", stage: 3, s: base, text: "请进行第三步：校准完成" },
            { tag: "finished", stage: 4, s: base, text: "校准流程已完成" }
        ]
    }

    function test_statusTexts(data) {
        compare(CalibrationRules.statusText(data.stage, data.s), data.text)
    }

    function test_actionButton() {
        compare(CalibrationRules.actionLabel(0), "开始校准")
        compare(CalibrationRules.actionLabel(2), "下一步")
        compare(CalibrationRules.actionLabel(4), "重新校准")
        verify(!CalibrationRules.actionEnabled(1, { zcalDone: false }))
        verify(CalibrationRules.actionEnabled(1, { zcalDone: true }))
        verify(!CalibrationRules.actionEnabled(2, { wcalIssued: true, wcalDone: false }))
        verify(CalibrationRules.actionEnabled(2, { wcalIssued: false, wcalDone: false }))
        compare([1, 2, 3].map(step => CalibrationRules.cardState(2, step)), [2, 1, 0])
        compare([1, 2, 3].map(step => CalibrationRules.cardState(4, step)), [2, 2, 2])
    }

    // What each device echo shows and applies.
    function test_deviceEchoMapping_data() {
        return [
            { tag: "UNIT=1", key: "UNIT", value: "1", expected: { param: "unit", index: 1, value: 1 } },
            { tag: "UNIT=7", key: "UNIT", value: "7", expected: { param: "unit", index: 0, value: 0 } },
            { tag: "DEC=3", key: "DEC", value: "3", expected: { param: "decimalPlaces", index: 2, value: 3 } },
            { tag: "DEC=5", key: "DEC", value: "5", expected: { param: "decimalPlaces", index: 1, value: 2 } },
            { tag: "CAPA= 200 ", key: "CAPA", value: " 200 ", expected: { param: "fullScaleKg", text: "200", value: "200" } },
            { tag: "FILTER=3", key: "FILTER", value: "3", expected: { param: "filterStrength", index: 3, value: 3 } },
            { tag: "FILTER=x", key: "FILTER", value: "x", expected: { param: "filterStrength", index: 0, value: 0 } },
            { tag: "SAMPLERT=1", key: "SAMPLERT", value: "1", expected: { param: "sampleRate", index: 1, value: 1 } },
            { tag: "SAMPLERT=2", key: "SAMPLERT", value: "2", expected: { param: "sampleRate", index: 0, value: 0 } },
            { tag: "REPORTRT=30", key: "REPORTRT", value: "30", expected: { param: "uploadRate", index: 3, value: 3 } },
            { tag: "REPORTRT=15", key: "REPORTRT", value: "15", expected: { param: "uploadRate", index: 1, value: 1 } },
            { tag: "PRINTX=4", key: "PRINTX", value: "4", expected: { param: "outputFormat", index: 3, value: 4 } },
            { tag: "PRINTX=0", key: "PRINTX", value: "0", expected: { param: "outputFormat", index: 0, value: 1 } },
            { tag: "DIV=50", key: "DIV", value: "50", expected: { param: "divisionValue", index: 7, value: 50 } },
            { tag: "DIV=7", key: "DIV", value: "7", expected: { param: "divisionValue", index: 1, value: 7 } },
            { tag: "DIV=abc", key: "DIV", value: "abc", expected: { param: "divisionValue", index: 5, value: 20 } },
            { tag: "ZTRACK=0.50", key: "ZTRACK", value: "0.50", expected: { param: "zeroTracking", index: 1, value: 0.5 } },
            { tag: "ZTRACK=0.7", key: "ZTRACK", value: "0.7", expected: { param: "zeroTracking", index: 0, value: 0.7 } },
            { tag: "ZTRACK=e", key: "ZTRACK", value: "e", expected: { param: "zeroTracking", index: 0, value: 0 } },
            { tag: "OPENC=1", key: "OPENC", value: "1", expected: { param: "powerOnZero", checked: true, value: true } },
            { tag: "OPENC=on", key: "OPENC", value: "on", expected: { param: "powerOnZero", checked: false, value: false } },
            { tag: "BAUD", key: "BAUD", value: "1, 9600 ;2,115200", expected: { param: "baudRate", baud: { usart1: 9600, usart2: 115200 } } },
            { tag: "BAUD ports swapped", key: "BAUD", value: "2,9600;1,115200", expected: null },
            { tag: "BAUD largest held rate", key: "BAUD", value: "1,2147483647;2,0", expected: { param: "baudRate", baud: { usart1: 2147483647, usart2: 0 } } },
            { tag: "BAUD rate beyond an int", key: "BAUD", value: "1,2147483648;2,9600", expected: null },
            { tag: "BAUD endless digits", key: "BAUD", value: "1,9600;2," + "9".repeat(400), expected: null },
            { tag: "key not read", key: "QTAR", value: "1", expected: null }
        ]
    }

    function test_deviceEchoMapping(data) {
        compare(ParameterRules.deviceEcho(data.key, data.value), data.expected)
    }

    function test_leadingNumbers() {
        compare(ParameterRules.leadingInteger(" -12abc"), -12)
        compare(ParameterRules.leadingInteger("+3"), 3)
        verify(isNaN(ParameterRules.leadingInteger("x1")))
        compare(ParameterRules.leadingDecimal("2.5e"), 2.5)
        verify(isNaN(ParameterRules.leadingDecimal("e")))
    }

    // Only a text starting with a whole number of at least 1 sends AT+CAPA=.
    function test_fullScaleKg_data() {
        return [
            { tag: "empty", text: "", kg: NaN },
            { tag: "zero", text: "0", kg: NaN },
            { tag: "zero point five", text: "0.5", kg: NaN },
            { tag: "negative", text: "-5", kg: NaN },
            { tag: "letters", text: "abc", kg: NaN },
            { tag: "decimal", text: "30.5", kg: 30 },
            { tag: "blank and sign", text: " +200", kg: 200 },
            { tag: "hexadecimal look", text: "0x10", kg: NaN },
            { tag: "too many digits", text: "1000000000000000", kg: NaN }
        ]
    }

    function test_fullScaleKg(data) {
        const kg = ParameterRules.fullScaleKg(data.text)
        if (isNaN(data.kg))
            verify(isNaN(kg), "got " + kg)
        else
            compare(kg, data.kg)
    }

    function test_readbackSteps() {
        const steps = ParameterRules.readbackSteps(WeighProtocol.LineEnding.CR)
        compare(steps.map(step => step.cmd).join(""),
                "AT+AUTO=0\rAT+UNIT?\rAT+DEC?\rAT+CAPA?\rAT+FILTER?\rAT+SAMPLERT?\rAT+REPORTRT?\r"
                + "AT+PRINTX?\rAT+DIV?\rAT+ZTRACK?\rAT+OPENC?\rAT+BAUD?\r")
        compare(steps[0].expect, { kind: "ok" })
        compare(steps[11].expect, { kind: "echo", key: "BAUD" })
    }

    function test_scanTail_data() {
        const unit = { kind: "echo", key: "UNIT" }
        return [
            { tag: "empty text", text: "", expect: unit, answer: null },
            { tag: "ok", text: "OK\r\n", expect: { kind: "ok" }, answer: true },
            { tag: "ok in lower case", text: "ok\r\n", expect: { kind: "ok" }, answer: null },
            { tag: "echo", text: "AT+UNIT=1\r\n", expect: unit, answer: "1" },
            { tag: "line not finished", text: "AT+UNIT=1", expect: unit, answer: null },
            { tag: "newest of two", text: "AT+UNIT=0\r\nAT+UNIT=1\r\n", expect: unit, answer: "1" },
            { tag: "weights between", text: "ST+00001.000,1,0\r\nAT+UNIT=1\r\nST+00001.000,1,0\r\n", expect: unit, answer: "1" },
            { tag: "other key", text: "AT+DEC=2\r\n", expect: unit, answer: null },
            { tag: "garbage around", text: "[00][FE]#?\r\nAT+NOISE=9\r\n\r\nAT+UNIT=1\r\n", expect: unit, answer: "1" },
            { tag: "echo behind a newer unfinished one", text: "AT+UNIT=0\r\nAT+UNIT=", expect: unit, answer: "0" }
        ]
    }

    function test_scanTail(data) {
        compare(ParameterRules.scanTailForExpected(data.text, data.expect), data.answer)
    }

    function test_scanTail_looksAtTheLast2048Characters() {
        const old = "AT+UNIT=1\r\n"
        const filler = "ST+00001.000,1,0\r\n".repeat(120)
        compare(ParameterRules.scanTailForExpected(old + filler, { kind: "echo", key: "UNIT" }), null)
        compare(ParameterRules.scanTailForExpected(old + filler.slice(0, 2000), { kind: "echo", key: "UNIT" }), "1")
    }
}
