import QtQuick
import QtTest
import Tarvos

// The timed build the pinyin test window asks for: 200 patterns inside the
// call, 200 more about every 100 ms, completion on the shot after the last
// chunk. Its own process: the build changes conversions for the whole engine.
TestCase {
    name: "PinyinBuildTimed"

    property var chunks: []
    property real builtAt: 0

    readonly property var readingsOptions: ({ toneType: "none", type: "array" })

    Connections {
        target: Pinyin
        function onIsPatternBuiltChanged() {
            builtAt = Date.now()
        }
    }

    function recordChunk(progress) {
        chunks.push({ built: progress.built, total: progress.total, percent: progress.percent,
                      isPatternBuilt: Pinyin.isPatternBuilt, at: Date.now(),
                      bohe: Pinyin.pinyin("薄荷", readingsOptions).join(" ") })
    }

    function test_timedBuild() {
        // Asking for the generator with a progress callback builds nothing.
        verify(Pinyin.context.getPatternsNormalBuilder(200, recordChunk) !== null)
        compare(chunks.length, 0)

        const start = Date.now()
        Pinyin.buildDefaultPatterns({ buildAllAtOnce: false, sizePerBuild: 200, interval: 100 })
        compare(chunks.length, 1)
        compare(chunks[0].built, 200)
        verify(!Pinyin.isPatternBuilt)
        compare(chunks[0].bohe, "bao he")

        // A second request meanwhile starts nothing.
        Pinyin.buildDefaultPatterns({ buildAllAtOnce: false, sizePerBuild: 200, interval: 100 })
        compare(chunks.length, 1)

        tryVerify(() => chunks.length >= 2, 5000)
        verify(chunks[1].at - start >= 90, "second chunk after about 100 ms")
        compare(chunks[1].built, 400)

        tryVerify(() => Pinyin.isPatternBuilt, 20000)
        const last = chunks[chunks.length - 1]
        compare(last.built, last.total)
        compare(last.percent, 100)
        verify(!last.isPatternBuilt, "completion comes on the shot after the last chunk")
        verify(builtAt - last.at >= 90, "one interval after the last chunk")
        compare(chunks.length, Math.ceil(last.total / 200))
        for (let i = 1; i < chunks.length; ++i)
            verify(chunks[i].at - chunks[i - 1].at >= 90, "chunks about 100 ms apart")
        compare(last.bohe, "bo he")
        compare(Pinyin.pinyin("薄荷", readingsOptions), ["bo", "he"])
        compare(Pinyin.context.getPatternsNormalBuilder(), null)
    }
}
