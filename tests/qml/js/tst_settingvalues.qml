import QtQuick
import QtTest
import Tarvos

// Stored settings read back in whatever form the store kept them.
TestCase {
    name: "SettingValues"

    function test_wholeNumber_data() {
        return [
            { tag: "text", value: "3", expected: 3 },
            { tag: "fraction text", value: "2.9", expected: 2 },
            { tag: "trailing letters", value: "12abc", expected: 12 },
            { tag: "leading blanks and sign", value: "  -3", expected: -3 },
            { tag: "plus sign", value: "+7", expected: 7 },
            { tag: "number", value: 4.7, expected: 4 },
            { tag: "negative number", value: -3, expected: -3 }
        ]
    }

    function test_wholeNumber(row) {
        compare(SettingValues.wholeNumber(row.value), row.expected)
    }

    function test_wholeNumber_notANumber_data() {
        return [
            { tag: "letters", value: "abc" },
            { tag: "empty", value: "" },
            { tag: "sign only", value: "-" },
            { tag: "dot first", value: ".5" },
            { tag: "boolean", value: true },
            { tag: "null", value: null },
            { tag: "undefined", value: undefined }
        ]
    }

    function test_wholeNumber_notANumber(row) {
        verify(isNaN(SettingValues.wholeNumber(row.value)))
    }

    function test_boolValue_data() {
        return [
            { tag: "true", value: true, fallback: false, expected: true },
            { tag: "'true'", value: "true", fallback: false, expected: true },
            { tag: "1", value: 1, fallback: false, expected: true },
            { tag: "'1'", value: "1", fallback: false, expected: true },
            { tag: "false", value: false, fallback: true, expected: false },
            { tag: "'false'", value: "false", fallback: true, expected: false },
            { tag: "0", value: 0, fallback: true, expected: false },
            { tag: "'0'", value: "0", fallback: true, expected: false },
            { tag: "'FALSE' is the fallback", value: "FALSE", fallback: true, expected: true },
            { tag: "' true' is the fallback", value: " true", fallback: false, expected: false },
            { tag: "'no' is the fallback", value: "no", fallback: true, expected: true },
            { tag: "'yes' is the fallback", value: "yes", fallback: true, expected: true },
            { tag: "2 is the fallback", value: 2, fallback: false, expected: false },
            { tag: "missing", value: undefined, fallback: true, expected: true },
            { tag: "null", value: null, fallback: false, expected: false }
        ]
    }

    function test_boolValue(row) {
        compare(SettingValues.boolValue(row.value, row.fallback), row.expected)
    }

    // At least one copy, at most what the settings dialog accepts.
    function test_printCopies_data() {
        return [
            { tag: "default", value: 1, expected: 1 },
            { tag: "3", value: "3", expected: 3 },
            { tag: "2.9", value: "2.9", expected: 2 },
            { tag: "0", value: 0, expected: 1 },
            { tag: "-3", value: -3, expected: 1 },
            { tag: "abc", value: "abc", expected: 1 },
            { tag: "missing", value: undefined, expected: 1 },
            { tag: "9999", value: "9999", expected: 9999 },
            { tag: "10000 is capped", value: "10000", expected: 9999 },
            { tag: "huge is capped", value: 1e12, expected: 9999 }
        ]
    }

    function test_printCopies(row) {
        compare(SettingValues.printCopies(row.value), row.expected)
    }

    function test_weightUnitIndex_data() {
        return [
            { tag: "missing", value: undefined, expected: 0 },
            { tag: "0", value: 0, expected: 0 },
            { tag: "1", value: 1, expected: 1 },
            { tag: "'1'", value: "1", expected: 1 },
            { tag: "2", value: 2, expected: 0 },
            { tag: "kg", value: "kg", expected: 0 },
            { tag: "true", value: true, expected: 0 },
            { tag: "'1.0'", value: "1.0", expected: 1 }
        ]
    }

    function test_weightUnitIndex(row) {
        compare(SettingValues.weightUnitIndex(row.value), row.expected)
    }
}
