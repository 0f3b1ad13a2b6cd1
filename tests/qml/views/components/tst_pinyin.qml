import QtQuick
import QtTest
import Tarvos

// Conversion and matching as the screens use them. Nothing in this file builds
// the word patterns: every reading is the character's own.
TestCase {
    id: testCase
    name: "Pinyin"

    readonly property var initialsOptions: ({ pattern: "first", toneType: "none", type: "array" })
    readonly property var readingsOptions: ({ toneType: "none", type: "array" })

    function test_module_offersTheLibraryAndTheAdditions() {
        const exported = Object.keys(Pinyin.context).sort()
        compare(exported, ["OutputFormat", "addDict", "clearCustomDict", "convert", "createCache",
                           "customPinyin", "findMatches", "getFinalParts", "getInitialAndFinal",
                           "getNumOfTone", "getPatternsNormalBuilder", "hasPinyinMatch", "html",
                           "match", "pinyin", "polyphonic", "removeDict", "segment"])
        compare(Pinyin.outputFormat.AllSegment, 1)
        compare(Pinyin.outputFormat.PinyinString, 6)
        compare(Pinyin.outputFormat.ZhString, 9)
        verify(!Pinyin.isPatternBuilt)
    }

    function test_conversion_data() {
        return [
            { tag: "苹果", word: "苹果", initials: ["p", "g"], readings: ["ping", "guo"] },
            { tag: "米", word: "米", initials: ["m"], readings: ["mi"] },
            { tag: "empty", word: "", initials: [], readings: [] },
            { tag: "薄荷 reads per character", word: "薄荷", initials: ["b", "h"], readings: ["bao", "he"] },
            { tag: "银行 reads per character", word: "银行", initials: ["y", "x"], readings: ["yin", "xing"] },
            { tag: "Latin letter keeps its case", word: "A苹果", initials: ["A", "p", "g"], readings: ["A", "ping", "guo"] },
            { tag: "ü stays", word: "绿豆", initials: ["l", "d"], readings: ["lü", "dou"] },
            { tag: "digit and blank", word: "7号 米", initials: ["7", "h", " ", "m"], readings: ["7", "hao", " ", "mi"] },
            { tag: "surrogate pair is one character", word: "𠀀好", initials: ["𠀀", "h"], readings: ["𠀀", "hao"] }
        ]
    }

    function test_conversion(data) {
        compare(Pinyin.pinyin(data.word, initialsOptions), data.initials)
        compare(Pinyin.pinyin(data.word, readingsOptions), data.readings)
    }

    function test_match_data() {
        return [
            { tag: "initials", text: "五常大米", keyword: "wcdm", expected: [0, 1, 2, 3] },
            { tag: "upper case", text: "五常大米", keyword: "WCDM", expected: [0, 1, 2, 3] },
            { tag: "blanks", text: "五常大米", keyword: "w c d m", expected: [0, 1, 2, 3] },
            { tag: "full readings", text: "五常大米", keyword: "wuchang", expected: [0, 1] },
            { tag: "later characters", text: "五常大米", keyword: "dm", expected: [2, 3] },
            { tag: "start of the last reading", text: "苹果", keyword: "pin", expected: [0] },
            { tag: "too many letters", text: "苹果", keyword: "pgg", expected: null },
            { tag: "ü as u", text: "绿豆", keyword: "lud", expected: [0, 1] },
            { tag: "polyphonic, first reading", text: "银行", keyword: "yx", expected: [0, 1] },
            { tag: "polyphonic, other reading", text: "银行", keyword: "yh", expected: [0, 1] },
            { tag: "character itself", text: "A苹果", keyword: "apg", expected: [0, 1, 2] },
            { tag: "empty keyword", text: "五常大米", keyword: "", expected: null }
        ]
    }

    function test_match(data) {
        compare(Pinyin.match(data.text, data.keyword), data.expected)
    }

    // Dictionaries change conversions for the whole process; each case undoes its own.
    function test_dictionaries() {
        Pinyin.customPinyin({ "米": "kǎ" })
        compare(Pinyin.pinyin("大米", readingsOptions), ["da", "ka"])
        Pinyin.clearCustomDict("pinyin")
        compare(Pinyin.pinyin("大米", readingsOptions), ["da", "mi"])

        Pinyin.addDict({ "大米": "dài méi" }, "test")
        compare(Pinyin.pinyin("大米", readingsOptions), ["dai", "mei"])
        Pinyin.removeDict("test")
        compare(Pinyin.pinyin("大米", readingsOptions), ["da", "mi"])
        compare(Pinyin.convert("pin1 yin1"), "pīn yīn")
    }
}
