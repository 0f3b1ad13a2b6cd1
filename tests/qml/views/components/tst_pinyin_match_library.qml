import QtQuick
import QtTest
import Tarvos
// The installed package as it is, loaded a second time beside our module.
import "../../../../node_modules/pinyin-pro/dist/index.mjs" as Library

// Pinyin.match answers without options from memoised readings: it must give
// exactly what the unmodified library's match gives, for every text and
// keyword, before and after the dictionaries change. (The library beside it
// builds its word patterns while loading, ours does not: match reads each
// character by itself, so that must make no difference either.)
TestCase {
    id: testCase
    name: "PinyinMatchLibrary"

    readonly property var corpus: [
        "五常大米", "苹果", "银行卡", "薄荷糖", "行长", "长长久久", "重庆火锅", "朝阳区", "音乐会", "传说",
        "一不了了之", "看一看", "了不起", "不要", "一一", "人々", "绿豆", "女儿", "略", "旅行", "绿色 食品",
        "Cola可乐", "A苹果 B", "ABC", "abc def", "7号 米", "", " ", "𠀀好𠀁米", "😀苹果", "İstanbul大米"
    ]

    // What a call gives: its result, or the kind of error it throws.
    function outcome(call) {
        try {
            return JSON.stringify(call())
        } catch (error) {
            return "throws " + error.name
        }
    }

    // Keywords someone might type for text: whole readings, initials, their
    // beginnings, one reading among initials, upper case, blanks, ü typed as
    // v or u, too many letters, letters that match nothing, and a seeded mix
    // of the text's letters.
    function keywordsFor(text, seed) {
        const readings = Array.from(text.toLowerCase()).map(character => Library.pinyin(character, {
            toneType: "none", multiple: true, type: "array" }))
        const keywords = new Set(["", "a", "zzz", "x y", text, text.toUpperCase(), text + "q"])
        for (let pick = 0; pick < 3; ++pick) {
            const full = readings.map(r => r[pick % r.length]).join("")
            const initials = readings.map(r => r[pick % r.length].charAt(0)).join("")
            for (let end = 1; end <= full.length; ++end)
                keywords.add(full.slice(0, end))
            for (let end = 1; end <= initials.length; ++end)
                keywords.add(initials.slice(0, end))
            for (let whole = 0; whole < readings.length; ++whole)
                keywords.add(readings.map((r, i) => i === whole ? r[0] : r[0].charAt(0)).join(""))
            keywords.add(full.toUpperCase())
            keywords.add(initials.split("").join(" "))
            keywords.add(initials + initials)
            keywords.add(full.replace(/ü/g, "v"))
            keywords.add(full.replace(/ü/g, "u"))
        }
        const letters = readings.map(r => r.join("")).join("") + "abcdefghijklmnopqrstuvwxyz ü"
        let state = seed
        const next = (n) => {
            state = (state * 1103515245 + 12345) % 2147483648
            return state % n
        }
        for (let i = 0; i < 40; ++i) {
            let keyword = ""
            for (let length = 1 + next(9); length > 0; --length)
                keyword += letters.charAt(next(letters.length))
            keywords.add(keyword)
        }
        return Array.from(keywords)
    }

    // The keywords on which the two disagree, each asked twice (the second
    // answer comes from the memo).
    function disagreements(text, keywords, options) {
        const found = []
        for (const keyword of keywords) {
            const expected = outcome(() => Library.match(text, keyword, options))
            for (const round of ["first", "again"]) {
                const actual = outcome(() => Pinyin.match(text, keyword, options))
                if (actual !== expected)
                    found.push(`${round} "${keyword}": ${actual}, library ${expected}`)
            }
        }
        return found
    }

    function test_defaultOptions_agreeWithLibrary_data() {
        return corpus.map((text, index) => ({ tag: text === "" ? "(empty)" : text, text: text, seed: index + 1 }))
    }

    function test_defaultOptions_agreeWithLibrary(data) {
        const keywords = keywordsFor(data.text, data.seed)
        compare(disagreements(data.text, keywords), [])
        compare(disagreements(data.text, keywords.slice(0, 12), null), [])
    }

    // Options take the library's own path, and still agree with it.
    function test_otherOptions_agreeWithLibrary_data() {
        return [
            { tag: "empty options", options: {} },
            { tag: "any position", options: { precision: "any" } },
            { tag: "whole readings", options: { precision: "start" } },
            { tag: "continuous", options: { continuous: true } },
            { tag: "case", options: { insensitive: false } },
            { tag: "v", options: { v: true } },
            { tag: "blanks kept", options: { space: "preserve" } }
        ]
    }

    function test_otherOptions_agreeWithLibrary(data) {
        // Each call gets its own copy: the library writes into the options it is given.
        for (const text of ["五常大米", "银行卡", "绿色 食品", "A苹果 B", "𠀀好𠀁米"]) {
            for (const keyword of ["wcdm", "wuchang", "dm", "yhk", "lvs", "lüs", "lu s", "AP", "ap", "haomi", "hm"]) {
                compare(outcome(() => Pinyin.match(text, keyword, Object.assign({}, data.options))),
                        outcome(() => Library.match(text, keyword, Object.assign({}, data.options))),
                        `${text} / ${keyword}`)
            }
        }
    }

    function test_badArguments_failAsInLibrary_data() {
        return [
            { tag: "no text", text: null, keyword: "pg" },
            { tag: "no keyword", text: "苹果", keyword: undefined },
            { tag: "number keyword", text: "苹果", keyword: 7 },
            { tag: "text object", text: new String("苹果"), keyword: "pg" }
        ]
    }

    function test_badArguments_failAsInLibrary(data) {
        compare(outcome(() => Pinyin.match(data.text, data.keyword)),
                outcome(() => Library.match(data.text, data.keyword)))
    }

    // A dictionary change reaches the next match although the readings before
    // it were memoised; each step undoes its own change.
    function test_dictionaryChanges_reachMemoisedMatches_data() {
        return [
            { tag: "addDict adds a reading", change: lib => lib.addDict({ "米": "kǎ" }, "extra"),
              undo: lib => lib.removeDict("extra"), keyword: "dk", changed: "[0,1]" },
            { tag: "addDict replaces the reading", change: lib => lib.addDict({ "米": "kǎ" }, { name: "only", dict1: "replace" }),
              undo: lib => lib.removeDict("only"), keyword: "dm", changed: "null" },
            { tag: "customPinyin replaces every reading", change: lib => lib.customPinyin({ "米": "kǎ" }, { multiple: "replace" }),
              undo: lib => lib.clearCustomDict(["pinyin", "multiple"]), keyword: "dk", changed: "[0,1]" },
            { tag: "a blank reading", change: lib => lib.addDict({ "米": "" }, "blank"),
              undo: lib => lib.removeDict("blank"), keyword: "dm", changed: "[0,1]" }
        ]
    }

    function test_dictionaryChanges_reachMemoisedMatches(data) {
        const texts = ["大米", "米大", "五常大米"]
        const keywords = [data.keyword, "dm", "dk", "d", "m", "k", "mi", "ka", "dami", "daka", "wcdm", "wcdk"]
        compare(disagreements("大米", keywords), [])
        const before = Pinyin.match("大米", data.keyword)
        data.change(Pinyin.context)
        data.change(Library)
        compare(JSON.stringify(Pinyin.match("大米", data.keyword)), data.changed)
        for (const text of texts)
            compare(disagreements(text, keywords), [], text)
        data.undo(Pinyin.context)
        data.undo(Library)
        compare(Pinyin.match("大米", data.keyword), before)
        for (const text of texts)
            compare(disagreements(text, keywords), [], text)
    }

    // More texts than the memo keeps: the oldest are dropped and read again.
    function test_manyTexts_keepAgreeing() {
        const first = corpus.slice(0, 5)
        for (const text of first)
            Pinyin.match(text, "dm")
        for (let i = 0; i < 21000; ++i)
            Pinyin.match("米" + i, "m1")
        for (const text of first)
            compare(disagreements(text, ["dm", "pg", "yhk", "xingzhang"]), [], text)
        compare(Pinyin.match("米20999", "m20999"), [0, 1, 2, 3, 4, 5])
    }
}
