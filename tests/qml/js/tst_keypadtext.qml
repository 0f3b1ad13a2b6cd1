import QtQuick
import QtTest
import Tarvos

// The text of a cell edited on the keypad, key by key.
TestCase {
    name: "KeypadText"

    function type(start, keys) {
        var text = start
        for (var i = 0; i < keys.length; ++i) {
            var key = keys[i]
            if (key === ".")
                text = KeypadText.appendDot(text)
            else if (key === "<")
                text = KeypadText.backspace(text)
            else
                text = KeypadText.appendDigit(text, Number(key))
        }
        return text
    }

    function test_keys_data() {
        return [
            { tag: "digits append", start: "", keys: "12", text: "12" },
            { tag: "to an existing weight", start: "1.50", keys: "2", text: "1.502" },
            { tag: "dot on empty", start: "", keys: ".", text: "0." },
            { tag: "second dot ignored", start: "", keys: "1.5.", text: "1.5" },
            { tag: "backspace on empty", start: "", keys: "<", text: "" },
            { tag: "backspace", start: "12.", keys: "<<", text: "1" },
            { tag: "decimals are not limited", start: "", keys: "0.123456", text: "0.123456" },
            // Thirteen integer digits is the most an amount holds: the
            // fourteenth is refused, decimals still go in.
            { tag: "thirteen integer digits", start: "", keys: "1234567890123", text: "1234567890123" },
            { tag: "fourteenth refused", start: "", keys: "12345678901234", text: "1234567890123" },
            { tag: "decimals after the limit", start: "", keys: "12345678901234.56", text: "1234567890123.56" },
            { tag: "refused until backspace", start: "", keys: "1234567890123<9", text: "1234567890129" },
            { tag: "twenty-two nines", start: "", keys: "9999999999999999999999", text: "9999999999999" }
        ]
    }

    function test_keys(row) {
        compare(type(row.start, row.keys), row.text)
    }

    function test_onlyDigitsAppend_data() {
        return [
            { tag: "ten", digit: 10 },
            { tag: "negative", digit: -1 },
            { tag: "fraction", digit: 1.5 },
            { tag: "null", digit: null },
            { tag: "text", digit: "a" },
            { tag: "empty", digit: "" }
        ]
    }

    function test_onlyDigitsAppend(row) {
        compare(KeypadText.appendDigit("7", row.digit), "7")
    }
}
