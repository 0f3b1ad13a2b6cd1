import QtQuick
import QtTest
import Tarvos

// Two-decimal texts: fixed point, ties away from zero on the stored double,
// never exponent notation.
TestCase {
    name: "TwoDecimals"

    function test_format_data() {
        return [
            { tag: "tie up", value: 0.125, text: "0.13" },
            { tag: "negative tie", value: -0.125, text: "-0.13" },
            { tag: "1.005 is stored below the tie", value: 1.005, text: "1.00" },
            { tag: "zero", value: 0, text: "0.00" },
            { tag: "text", value: "6.8", text: "6.80" },
            { tag: "product", value: 0.333 * 3, text: "1.00" },
            { tag: "thousands are not grouped", value: 1234567.891, text: "1234567.89" },
            { tag: "not a number", value: "abc", text: "0.00" },
            { tag: "empty", value: "", text: "0.00" },
            { tag: "null", value: null, text: "0.00" },
            { tag: "undefined", value: undefined, text: "0.00" },
            { tag: "largest amount", value: 9999999999999.99, text: "9999999999999.99" },
            { tag: "negative largest", value: -9999999999999.99, text: "-9999999999999.99" },
            // Beyond the largest amount there is no text at all, never "1e+21".
            { tag: "rounds up past the limit", value: 9999999999999.996, text: "" },
            { tag: "limit", value: 1e13, text: "" },
            { tag: "1e21", value: 1e21, text: "" },
            { tag: "1e21 as text", value: "1e21", text: "" },
            { tag: "infinity", value: Infinity, text: "0.00" }
        ]
    }

    function test_format(row) {
        compare(TwoDecimals.format(row.value), row.text)
    }

    function test_fits_data() {
        return [
            { tag: "small", value: 12.5, fits: true },
            { tag: "largest", value: 9999999999999.99, fits: true },
            { tag: "limit", value: 1e13, fits: false },
            { tag: "negative limit", value: -1e13, fits: false },
            { tag: "nan", value: NaN, fits: false },
            { tag: "null", value: null, fits: false },
            { tag: "infinity", value: -Infinity, fits: false }
        ]
    }

    function test_fits(row) {
        compare(TwoDecimals.fits(row.value), row.fits)
    }

    function test_toNumber_data() {
        return [
            { tag: "text", value: "3.50", number: 3.5 },
            { tag: "blank text", value: "  ", number: 0 },
            { tag: "not a number", value: "x1", number: 0 },
            { tag: "number", value: -2, number: -2 },
            { tag: "infinity", value: "Infinity", number: 0 }
        ]
    }

    function test_toNumber(row) {
        compare(TwoDecimals.toNumber(row.value), row.number)
    }
}
