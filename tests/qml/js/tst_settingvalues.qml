import QtQuick
import QtTest
import Tarvos

// Reading stored settings back: whole numbers and booleans in every form the
// storage may return them in.
TestCase {
    name: "SettingValues"

    function test_wholeNumber_data() {
        return [
            { tag: "number", value: 4800, expected: 4800 },
            { tag: "fraction dropped", value: 2.9, expected: 2 },
            { tag: "negative fraction", value: -2.9, expected: -2 },
            { tag: "text", value: "115200", expected: 115200 },
            { tag: "text with fraction", value: "2.9", expected: 2 },
            { tag: "trailing letters", value: "12abc", expected: 12 },
            { tag: "leading blanks", value: "  7", expected: 7 },
            { tag: "sign", value: "-3", expected: -3 },
            { tag: "plus sign", value: "+5", expected: 5 },
            { tag: "zero", value: "0", expected: 0 },
            { tag: "letters", value: "abc", expected: 99 },
            { tag: "empty", value: "", expected: 99 },
            { tag: "blank", value: "   ", expected: 99 },
            { tag: "boolean", value: true, expected: 99 },
            { tag: "null", value: null, expected: 99 },
            { tag: "absent", value: undefined, expected: 99 },
            { tag: "fraction only", value: ".5", expected: 99 }
        ]
    }

    function test_wholeNumber(data) {
        compare(SettingValues.wholeNumber(data.value, 99), data.expected)
    }

    function test_wholeNumber_withoutFallbackIsNaN() {
        verify(isNaN(SettingValues.wholeNumber("abc")))
    }

    function test_boolValue_data() {
        return [
            { tag: "true", value: true, expected: true },
            { tag: "'true'", value: "true", expected: true },
            { tag: "1", value: 1, expected: true },
            { tag: "'1'", value: "1", expected: true },
            { tag: "false", value: false, expected: false },
            { tag: "'false'", value: "false", expected: false },
            { tag: "0", value: 0, expected: false },
            { tag: "'0'", value: "0", expected: false },
            { tag: "'yes'", value: "yes", expected: "default" },
            { tag: "'True'", value: "True", expected: "default" },
            { tag: "2", value: 2, expected: "default" },
            { tag: "empty", value: "", expected: "default" },
            { tag: "absent", value: undefined, expected: "default" },
            { tag: "null", value: null, expected: "default" }
        ]
    }

    function test_boolValue(data) {
        compare(SettingValues.boolValue(data.value, "default"), data.expected)
    }
}
