import QtQuick
import QtTest
import Tarvos

// The search text of a product name, with the real pinyin service (its word
// patterns not built, as in the application) and with converters that answer
// otherwise.
TestCase {
    name: "ProductSearchPinyin"

    function test_searchText_data() {
        return [
            { tag: "苹果", name: "苹果", expected: "pg pingguo ping guo" },
            { tag: "米: spaced equals joined", name: "米", expected: "m mi" },
            { tag: "trimmed", name: "  白菜 ", expected: "bc baicai bai cai" },
            { tag: "薄荷 by character", name: "薄荷", expected: "bh baohe bao he" },
            { tag: "Latin letters in lower case", name: "Cola", expected: "cola c o l a" },
            { tag: "letter before characters", name: "A苹果", expected: "apg apingguo a ping guo" },
            { tag: "ü kept", name: "绿豆", expected: "ld lüdou lü dou" },
            { tag: "inner blank", name: "五常 大米", expected: "wc dm wuchang dami wu chang   da mi" },
            { tag: "blanks only", name: "   ", expected: "" },
            { tag: "ideographic blank only", name: "\u3000", expected: "" },
            { tag: "empty", name: "", expected: "" },
            { tag: "missing", name: undefined, expected: "" },
            { tag: "null", name: null, expected: "" }
        ]
    }

    function test_searchText(data) {
        compare(ProductSearchPinyin.searchText(data.name, Pinyin), data.expected)
    }

    // A conversion that gives a single value counts as that value as text.
    function test_searchText_singleValueConversions_data() {
        return [
            { tag: "texts", initials: " PG ", readings: "PingGuo", expected: "pg pingguo" },
            { tag: "missing", initials: undefined, readings: null, expected: "" },
            { tag: "same texts", initials: "mi", readings: "MI", expected: "mi" },
            { tag: "list and value", initials: ["X", "y"], readings: "xy", expected: "xy" }
        ]
    }

    function test_searchText_singleValueConversions(data) {
        const calls = []
        const converter = {
            pinyin: function (word, options) {
                calls.push({ word: word, options: options })
                return options.pattern === "first" ? data.initials : data.readings
            }
        }
        compare(ProductSearchPinyin.searchText(" 苹果 ", converter), data.expected)
        compare(calls, [
            { word: "苹果", options: { pattern: "first", toneType: "none", type: "array" } },
            { word: "苹果", options: { toneType: "none", type: "array" } }
        ])
    }
}
