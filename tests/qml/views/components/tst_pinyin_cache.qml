import QtQuick
import QtTest
import Tarvos

// The reading cache: building it at once or in chunks, matching against it,
// and refilling it from the event loop with rebuildCache.
TestCase {
    id: testCase
    name: "PinyinCache"

    readonly property var names: ["五常大米", "苹果", "绿豆", "银行卡", "Cola 可乐", "薄荷糖", "𠀀好米"]

    function items(prefix, count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(prefix + i)
        return list
    }

    function cachedKeys(cache) {
        return Array.from(cache.cache.keys())
    }

    function test_createCache_buildsAtOnceAndMatchesOnlyItsItems() {
        const cache = Pinyin.createCache(["五常大米"])
        verify(cache.isBuilt)
        verify(Pinyin.hasPinyinMatch(cache, "五常大米", "wcdm"))
        verify(!Pinyin.hasPinyinMatch(cache, "苹果", "pg"))
        verify(!Pinyin.hasPinyinMatch(cache, "五常大米", "pg"))

        const unbuilt = Pinyin.createCache(["五常大米"], {}, false)
        verify(!unbuilt.isBuilt)
        verify(!Pinyin.hasPinyinMatch(unbuilt, "五常大米", "wcdm"))
        verify(!Pinyin.hasPinyinMatch(null, "五常大米", "wcdm"))
        compare(Pinyin.findMatches(null, "wcdm"), [])
    }

    // The cache answers as the library's matcher does on the same text.
    function test_cachedMatch_agreesWithMatch_data() {
        const keywords = ["wcdm", "WCDM", "w c d m", "wuchang", "dm", "pg", "pgg", "pin", "lud", "yhk",
                          "yxk", "cola", "kl", "c", "bht", "boh", "haomi", "", "x"]
        const rows = []
        for (const name of names) {
            for (const keyword of keywords)
                rows.push({ tag: name + " / " + keyword, name: name, keyword: keyword })
        }
        return rows
    }

    function test_cachedMatch_agreesWithMatch(data) {
        const cache = Pinyin.createCache(names)
        compare(Pinyin.hasPinyinMatch(cache, data.name, data.keyword), Pinyin.match(data.name, data.keyword) !== null)
    }

    function test_findMatches_keepsTheDataOrder() {
        const cache = Pinyin.createCache(names)
        compare(Pinyin.findMatches(cache, "m"), ["五常大米", "𠀀好米"])
        compare(Pinyin.findMatches(cache, "k"), ["银行卡", "Cola 可乐"])
        compare(Pinyin.findMatches(cache, "zzz"), [])
    }

    function test_objectItems_matchAnyOfTheirTexts() {
        const products = [
            { id: 7, name: "五常大米", category: "粮油" },
            { id: 3, name: "苹果", category: "水果" },
            { id: 9, name: "香蕉", category: "水果" },
            "绿豆",
            42
        ]
        const options = {
            textSelector: product => [product.name, product.category, 12],
            keySelector: product => product.id
        }
        const cache = Pinyin.createCache(products, options)
        compare(cachedKeys(cache).sort(), [3, 7, 9, "绿豆"].sort())
        compare(Array.from(cache.getPinyin(7).keys()), ["五常大米", "粮油"])
        compare(cache.getPinyin(7).get("粮油"), [["liang"], ["you"]])
        compare(Pinyin.findMatches(cache, "sg"), [products[1], products[2]])
        compare(Pinyin.findMatches(cache, "ly"), [products[0]])
        compare(Pinyin.findMatches(cache, "ld"), ["绿豆"])
        verify(!Pinyin.hasPinyinMatch(cache, { id: 5, name: "苹果", category: "水果" }, "pg"))

        const withoutSelectors = Pinyin.createCache(products)
        compare(cachedKeys(withoutSelectors), ["绿豆"])
        verify(!Pinyin.hasPinyinMatch(withoutSelectors, products[0], "wcdm"))
    }

    function test_options_data() {
        return [
            { tag: "defaults ignore case", options: {}, text: "Cola 可乐", keyword: "COLAKL", expected: true },
            { tag: "case kept", options: { insensitive: false }, text: "Cola 可乐", keyword: "colakl", expected: false },
            { tag: "case kept, same case", options: { insensitive: false }, text: "Cola 可乐", keyword: "Colakl", expected: true },
            { tag: "ü typed as v", options: { v: true }, text: "绿豆", keyword: "lvd", expected: true },
            { tag: "v without the option", options: {}, text: "绿豆", keyword: "lvd", expected: false },
            { tag: "any position", options: { precision: "any" }, text: "五常大米", keyword: "dami", expected: true },
            { tag: "from the start", options: {}, text: "五常大米", keyword: "changmi", expected: true },
            { tag: "continuous", options: { continuous: true }, text: "五常大米", keyword: "wd", expected: false },
            { tag: "blanks kept", options: { space: "preserve" }, text: "五常大米", keyword: "w c", expected: false }
        ]
    }

    function test_options(data) {
        const cache = Pinyin.createCache([data.text], data.options)
        compare(Pinyin.hasPinyinMatch(cache, data.text, data.keyword), data.expected)
    }

    function test_options_anyPrecisionMatchesAnywhereInTheLastReading() {
        const cache = Pinyin.createCache([], { precision: "any" })
        compare(cache.getOptions().lastPrecision, "any")
        compare(Pinyin.createCache([]).getOptions().lastPrecision, "start")
        compare(Pinyin.createCache([]).getOptions().precision, "first")
    }

    function test_build_onlyWhenForcedOnceBuilt() {
        const cache = Pinyin.createCache([], {}, true)
        verify(!cache.isBuilt)
        cache.data = ["苹果"]
        cache.build()
        verify(cache.isBuilt)
        cache.data = ["米"]
        cache.build()
        compare(cachedKeys(cache), ["苹果"])
        cache.build(true)
        compare(cachedKeys(cache), ["米"])
        cache.clear()
        verify(!cache.isBuilt)
        compare(cache.getPinyin("米"), undefined)
    }

    // A chunk size that is not a positive finite number falls back to 50.
    function test_buildGenerator_chunks_data() {
        return [
            { tag: "default", size: undefined, chunk: 50 },
            { tag: "30", size: 30, chunk: 30 },
            { tag: "7.9", size: 7.9, chunk: 7 },
            { tag: "0", size: 0, chunk: 50 },
            { tag: "0.5", size: 0.5, chunk: 50 },
            { tag: "negative", size: -3, chunk: 50 },
            { tag: "NaN", size: NaN, chunk: 50 },
            { tag: "Infinity", size: Infinity, chunk: 50 },
            { tag: "text", size: "10", chunk: 50 }
        ]
    }

    function test_buildGenerator_chunks(data) {
        const cache = Pinyin.createCache(items("米", 120), {}, false)
        const generator = cache.buildGenerator(data.size)
        let steps = 0
        let first = -1
        while (!generator.next().done) {
            if (first < 0)
                first = cache.cache.size
            ++steps
            verify(steps <= 120, "the build must end")
        }
        compare(first, data.chunk)
        compare(steps, Math.floor(120 / data.chunk))
        verify(cache.isBuilt)
        compare(cache.cache.size, 120)
    }

    function test_buildGenerator_builtCacheEndsAtOnceUnlessForced() {
        const cache = Pinyin.createCache(["苹果"])
        cache.data = ["米"]
        verify(cache.buildGenerator().next().done)
        compare(cachedKeys(cache), ["苹果"])
        const forced = cache.buildGenerator(50, true)
        while (!forced.next().done) {
        }
        compare(cachedKeys(cache), ["米"])
    }

    function test_rebuildCache_defaultsCache50ThenEvery500ms() {
        const cache = Pinyin.createCache([], {}, false)
        const start = Date.now()
        Pinyin.rebuildCache(cache, items("米", 120))
        compare(cache.cache.size, 50)
        verify(!cache.isBuilt)
        tryVerify(() => cache.cache.size === 100, 3000)
        verify(Date.now() - start >= 450, "second chunk after about 500 ms")
        verify(!cache.isBuilt)
        tryVerify(() => cache.isBuilt, 3000)
        compare(cache.cache.size, 120)
        verify(Date.now() - start >= 950, "last chunk after about 1000 ms")
        tryVerify(() => cache.generatorDeleter === null, 3000, "the ended build unregisters its stop")
    }

    function test_rebuildCache_atOnce() {
        const cache = Pinyin.createCache(["苹果"])
        Pinyin.rebuildCache(cache, items("米", 120), { async: false })
        verify(cache.isBuilt)
        compare(cache.cache.size, 120)
        compare(cache.getPinyin("苹果"), undefined)

        // Data that is not a list leaves an empty cache, at once or in chunks.
        Pinyin.rebuildCache(cache, undefined, { async: false })
        verify(!cache.isBuilt)
        compare(cache.cache.size, 0)
        compare(Pinyin.findMatches(cache, "m"), [])
        Pinyin.rebuildCache(cache, "米", { interval: 10 })
        compare(cache.cache.size, 0)
        tryVerify(() => cache.generatorDeleter === null, 3000)
        verify(!cache.isBuilt)
    }

    function test_rebuildCache_secondBuildStopsTheFirstBeforeClearing() {
        const cache = Pinyin.createCache([], {}, false)
        Pinyin.rebuildCache(cache, items("a", 120), { interval: 50 })
        compare(cache.cache.size, 50)
        Pinyin.rebuildCache(cache, items("b", 120), { interval: 50 })
        compare(cachedKeys(cache), items("b", 50))
        tryVerify(() => cache.isBuilt, 3000)
        tryVerify(() => cache.generatorDeleter === null, 3000)
        compare(cachedKeys(cache), items("b", 120))
    }

    function test_rebuildCache_atOnceStopsARunningChunkedBuild() {
        const cache = Pinyin.createCache([], {}, false)
        Pinyin.rebuildCache(cache, items("a", 120), { interval: 20 })
        Pinyin.rebuildCache(cache, items("b", 10), { async: false })
        compare(cachedKeys(cache), items("b", 10))
        // A build on another cache, started at the same pace, has run three
        // steps by the time it ends: the stopped one would have run as many.
        const pace = Pinyin.createCache([], {}, false)
        Pinyin.rebuildCache(pace, items("c", 120), { interval: 20 })
        tryVerify(() => pace.isBuilt, 3000)
        verify(cache.isBuilt)
        compare(cachedKeys(cache), items("b", 10), "the stopped build added nothing")
    }

    function test_rebuildCache_withoutFirstStepDoesNotStopItself() {
        const cache = Pinyin.createCache([], {}, false)
        Pinyin.rebuildCache(cache, items("米", 120), { interval: 20, triggeredOnStart: false })
        compare(cache.cache.size, 0)
        tryVerify(() => cache.isBuilt, 3000)
        compare(cache.cache.size, 120)
    }

    function test_rebuildCache_invalidChunkSizeStillEnds_data() {
        return [ { tag: "0", size: 0 }, { tag: "NaN", size: NaN }, { tag: "negative", size: -1 },
                 { tag: "Infinity", size: Infinity } ]
    }

    function test_rebuildCache_invalidChunkSizeStillEnds(data) {
        const cache = Pinyin.createCache([], {}, false)
        Pinyin.rebuildCache(cache, items("米", 120), { sizePerBuild: data.size, interval: 20 })
        compare(cache.cache.size, 50)
        tryVerify(() => cache.isBuilt, 3000)
        compare(cache.cache.size, 120)
    }

    // The stop operation of an ended build outlives its timer.
    function test_stoppingAnEndedBuild_hasNoEffect() {
        const cache = Pinyin.createCache([], {}, false)
        Pinyin.rebuildCache(cache, items("米", 120), { interval: 20 })
        const stop = cache.generatorDeleter
        verify(typeof stop === "function")
        tryVerify(() => cache.isBuilt, 3000)
        tryVerify(() => cache.generatorDeleter === null, 3000, "the timer is gone")
        stop()
        cache.generatorDeleter = stop
        cache.deleteGenerator()
        verify(cache.isBuilt)
        compare(cache.cache.size, 120)

        cache.generatorDeleter = stop
        Pinyin.rebuildCache(cache, items("b", 60), { interval: 20 })
        tryVerify(() => cache.isBuilt, 3000)
        compare(cachedKeys(cache), items("b", 60))
    }
}
