pragma Singleton
import QtQml
import "../../js/PinyinPro.mjs" as PinyinPro

// Chinese-to-pinyin conversion and pinyin matching for the screens, over the
// library module PinyinPro (pinyin-pro with our deferred word-pattern build,
// reading cache, and match without options over memoised readings). The word
// patterns are not built unless someone asks: every conversion the application
// stores uses per-character readings.
QtObject {
    id: pinyinService

    // Every export of the module. A plain object: a module's own namespace
    // object reads as undefined through a property.
    readonly property var context: Object.freeze(Object.assign({}, PinyinPro))
    readonly property bool isPatternBuilt: _private.patternBuilt
    readonly property var outputFormat: PinyinPro.OutputFormat

    function pinyin(word, options) {
        return PinyinPro.pinyin(word, options)
    }

    function match(text, pinyin, options) {
        return PinyinPro.match(text, pinyin, options)
    }

    function convert(pinyin, options) {
        return PinyinPro.convert(pinyin, options)
    }

    function segment(word, options) {
        return PinyinPro.segment(word, options)
    }

    function html(text, options) {
        return PinyinPro.html(text, options)
    }

    function addDict(dict, options) {
        PinyinPro.addDict(dict, options)
    }

    function removeDict(dictName) {
        PinyinPro.removeDict(dictName)
    }

    function customPinyin(config = {}, options) {
        PinyinPro.customPinyin(config, options)
    }

    function clearCustomDict(dict) {
        PinyinPro.clearCustomDict(dict)
    }

    function createCache(data, options, buildCache = true) {
        return PinyinPro.createCache(data, options, buildCache)
    }

    function hasPinyinMatch(cache, item, pinyin) {
        return PinyinPro.hasPinyinMatch(cache, item, pinyin)
    }

    function findMatches(cache, pinyin) {
        return PinyinPro.findMatches(cache, pinyin)
    }

    // Builds the library's word patterns: at once by default, or in chunks of
    // sizePerBuild patterns spaced interval ms apart, so a window stays
    // responsive. Once built they stay built.
    function buildDefaultPatterns(buildArg) {
        const options = Object.assign({ buildAllAtOnce: true, sizePerBuild: 500, interval: 1500 }, buildArg || {})
        // Asked first: a call during a timed build still sets its chunk size.
        const generator = PinyinPro.getPatternsNormalBuilder(options.sizePerBuild)
        if (!generator || _private.patternBuilt || _private.patternTimer)
            return
        if (options.buildAllAtOnce) {
            while (!generator.next().done) {
            }
            _private.patternBuilt = true
            return
        }
        const timer = _private.generatorExecutor(generator, function () {
            _private.patternBuilt = true
        }, options.interval)
        _private.patternTimer = timer
        timer.gone.connect(function () {
            if (_private.patternTimer === timer)
                _private.patternTimer = null
        })
    }

    // Refills a cache with data: in chunks from the event loop by default, or
    // at once with {async: false}.
    function rebuildCache(cache, data, asyncArg) {
        cache.data = data
        const options = Object.assign({ async: true, sizePerBuild: 50, interval: 500, triggeredOnStart: true },
                                      asyncArg || {})
        // A chunked build still running on this cache is stopped before this
        // one clears it, so it adds none of the old items afterwards.
        cache.deleteGenerator()
        if (!options.async) {
            cache.build(true)
            return
        }
        const generator = cache.buildGenerator(options.sizePerBuild, true)
        let running = true
        let timer = null
        const stop = function () {
            if (!running)
                return
            running = false
            timer.stop()
            timer.destroy()
        }
        stop.generator = generator
        cache.generatorDeleter = stop
        timer = _private.generatorExecutor(generator, null, options.interval, options.triggeredOnStart)
        // Stopping a build that has ended touches no destroyed timer.
        timer.gone.connect(function () {
            running = false
            if (cache.generatorDeleter === stop)
                cache.generatorDeleter = null
        })
    }

    // State of the pattern build and the executor of chunked builds.
    property list<QtObject> children: [
        QtObject {
            id: _private

            property var patternTimer: null
            property bool patternBuilt: false

            readonly property Component stepTimer: Component {
                Timer {
                    property var generator: null
                    property var doneCallback: null
                    signal gone()

                    repeat: false
                    onTriggered: {
                        if (!generator.next().done) {
                            start()
                            return
                        }
                        const done = doneCallback
                        destroy()
                        if (typeof done === "function")
                            done()
                    }
                    Component.onDestruction: {
                        generator = null
                        gone()
                    }
                }
            }

            // Resumes the generator once per timer shot, interval ms apart, until
            // it is done; the timer then destroys itself and calls doneCallback.
            // With triggeredOnStart the first step runs inside this call, so
            // completion is never reported inside the call.
            function generatorExecutor(generator, doneCallback, interval = 500, triggeredOnStart = true) {
                const timer = stepTimer.createObject(Qt.application, { interval: interval })
                // Set here, not through createObject: its property map would turn
                // the generator into a plain copy.
                timer.generator = generator
                timer.doneCallback = doneCallback
                if (triggeredOnStart)
                    generator.next()
                timer.start()
                return timer
            }
        }
    ]
}
