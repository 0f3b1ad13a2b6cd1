import QtQuick
import QtTest
import Tarvos

// The word patterns built at once with the defaults (its own process: the
// build changes conversions for the whole engine).
TestCase {
    name: "PinyinBuildAtOnce"

    readonly property var readingsOptions: ({ toneType: "none", type: "array" })

    function test_1_buildAtOnce_switchesToWordReadings() {
        compare(Pinyin.pinyin("薄荷", readingsOptions), ["bao", "he"])
        compare(Pinyin.pinyin("银行", readingsOptions), ["yin", "xing"])
        verify(!Pinyin.isPatternBuilt)

        Pinyin.buildDefaultPatterns()
        verify(Pinyin.isPatternBuilt)
        compare(Pinyin.pinyin("薄荷", readingsOptions), ["bo", "he"])
        compare(Pinyin.pinyin("薄荷", { pattern: "first", toneType: "none", type: "array" }), ["b", "h"])
        compare(Pinyin.pinyin("银行", readingsOptions), ["yin", "hang"])
        compare(Pinyin.context.getPatternsNormalBuilder(), null)

        // Matching looks every character up by itself, built patterns or not.
        compare(Pinyin.match("五常大米", "wcdm"), [0, 1, 2, 3])
        compare(Pinyin.match("银行", "yx"), [0, 1])
    }

    function test_2_buildAgain_changesNothing() {
        Pinyin.buildDefaultPatterns()
        Pinyin.buildDefaultPatterns({ buildAllAtOnce: false, interval: 10 })
        verify(Pinyin.isPatternBuilt)
        compare(Pinyin.pinyin("薄荷", readingsOptions), ["bo", "he"])
    }
}
