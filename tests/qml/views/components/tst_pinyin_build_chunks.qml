import QtQuick
import QtTest
import Tarvos

// Chunk sizes of the word-pattern build: one that is not a positive finite
// number falls back to 500, so neither a chunked build nor one "at once"
// loops for ever. Its own process: the build changes the whole engine.
TestCase {
    name: "PinyinBuildChunks"

    property var progress: null

    function record(value) {
        progress = { built: value.built, total: value.total }
    }

    function test_invalidSizesFallBackAndTheBuildEnds() {
        const sizes = [
            { size: 0, built: 500 },
            { size: -20, built: 1000 },
            { size: NaN, built: 1500 },
            { size: Infinity, built: 2000 },
            { size: "300", built: 2500 },
            { size: 0.5, built: 3000 },
            { size: 250, built: 3250 },
            { size: undefined, built: 3750 }
        ]
        for (const step of sizes) {
            const generator = Pinyin.context.getPatternsNormalBuilder(step.size, record)
            verify(!generator.next().done)
            compare(progress.built, step.built, "chunk size " + step.size)
        }

        // The same generator continues where it stopped; the rest at once.
        Pinyin.buildDefaultPatterns({ sizePerBuild: 0 })
        verify(Pinyin.isPatternBuilt)
        compare(progress.built, progress.total)
        compare(Pinyin.pinyin("薄荷", { toneType: "none" }), "bo he")
    }
}
