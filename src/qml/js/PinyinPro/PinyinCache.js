// A cache of per-character readings, and matching against cached items.
//
// Appended to the library's module by cmake/PinyinProModule.cmake; it runs in
// the module's own scope (splitString, DefaultMatchOptions and the two matchers,
// which the build step lets take their readings from a function, and
// characterReadings from ReadingMemo.js).
// Matching a keyword against a long list looks up every character's readings
// again on every keystroke; the cache looks each item up once.

const DefaultCacheChunkSize = 50;

function prepareKeyword(keyword, options) {
    let prepared = String(keyword === undefined || keyword === null ? "" : keyword);
    if (options.v)
        prepared = prepared.replace(/ü/g, "v");
    if (options.insensitive !== false)
        prepared = prepared.toLowerCase();
    if (options.space === "ignore")
        prepared = prepared.replace(/\s/g, "");
    return prepared;
}

// A cache's data may be replaced by anything; only an array holds items.
function itemsOf(cache) {
    return Array.isArray(cache.data) ? cache.data : [];
}

class PinyinCache {
    constructor(data, options) {
        this.cache = new Map();
        this.data = Array.isArray(data) ? data : [];
        this.options = {};
        this.isBuilt = false;
        // Stops a running chunked build. A stop operation may name the
        // generator it belongs to (stop.generator): a build never stops itself.
        this.generatorDeleter = null;
        this.setOptions(options);
    }

    setOptions(options) {
        const given = Object.assign({}, options || {});
        if (given.precision === "any")
            given.lastPrecision = "any";
        this.options = Object.assign({}, DefaultMatchOptions, given);
    }

    getOptions() {
        return Object.assign({}, this.options);
    }

    getPinyin(key) {
        return this.cache.get(key);
    }

    clear() {
        this.cache.clear();
        this.isBuilt = false;
    }

    deleteGenerator() {
        const deleter = this.generatorDeleter;
        this.generatorDeleter = null;
        if (typeof deleter === "function")
            deleter();
    }

    // The readings of a text: one list per character (a surrogate pair is one).
    readingsOf(text) {
        const subject = this.options.insensitive === false ? text : text.toLowerCase();
        return splitString(subject).map((char) => characterReadings(char, this.options));
    }

    // Caches one item; the count of cached items (0 or 1).
    processItem(item) {
        if (typeof item === "string") {
            this.cache.set(item, this.readingsOf(item));
            return 1;
        }
        const { textSelector, keySelector } = this.options;
        if (item === null || typeof item !== "object" || typeof textSelector !== "function"
                || typeof keySelector !== "function")
            return 0;
        const texts = textSelector(item);
        if (!Array.isArray(texts))
            return 0;
        const entry = new Map();
        for (const text of texts) {
            if (typeof text === "string")
                entry.set(text, this.readingsOf(text));
        }
        this.cache.set(keySelector(item), entry);
        return 1;
    }

    build(force = false) {
        if (this.isBuilt && !force)
            return;
        this.clear();
        const items = itemsOf(this);
        if (items.length === 0)
            return;
        for (const item of items)
            this.processItem(item);
        this.isBuilt = true;
    }

    buildGenerator(sizePerBuild = DefaultCacheChunkSize, force = false) {
        const chunkSize = validChunkSize(sizePerBuild, DefaultCacheChunkSize);
        const generator = (function* (cache) {
            if (cache.isBuilt && !force)
                return;
            const stop = cache.generatorDeleter;
            if (!stop || stop.generator !== generator)
                cache.deleteGenerator();
            cache.clear();
            const items = itemsOf(cache).slice();
            if (items.length === 0)
                return;
            let sincePause = 0;
            for (const item of items) {
                sincePause += cache.processItem(item);
                if (sincePause >= chunkSize) {
                    sincePause = 0;
                    yield;
                }
            }
            cache.isBuilt = true;
        })(this);
        return generator;
    }
}

function createCache(data, options, build) {
    const cache = new PinyinCache(data, options);
    if (build)
        cache.build();
    return cache;
}

function textMatchesReadings(text, keyword, readings, options) {
    const subject = options.insensitive === false ? text : text.toLowerCase();
    const readingsAt = (index) => readings[index] || [];
    const matched = options.precision === "any"
            ? matchAny(subject, keyword, options, readingsAt)
            : matchAboveStart(subject, keyword, options, readingsAt);
    return Array.isArray(matched) && matched.length > 0;
}

function itemMatches(cache, item, keyword) {
    const options = cache.options;
    if (typeof item === "string") {
        const entry = cache.getPinyin(item);
        return Array.isArray(entry) && textMatchesReadings(item, keyword, entry, options);
    }
    if (item === null || typeof item !== "object" || typeof options.textSelector !== "function"
            || typeof options.keySelector !== "function")
        return false;
    const entry = cache.getPinyin(options.keySelector(item));
    if (!(entry instanceof Map))
        return false;
    for (const [text, readings] of entry) {
        if (textMatchesReadings(text, keyword, readings, options))
            return true;
    }
    return false;
}

function hasPinyinMatch(cache, item, keyword) {
    if (!(cache instanceof PinyinCache))
        return false;
    return itemMatches(cache, item, prepareKeyword(keyword, cache.options));
}

function findMatches(cache, keyword) {
    if (!(cache instanceof PinyinCache))
        return [];
    const prepared = prepareKeyword(keyword, cache.options);
    return itemsOf(cache).filter((item) => itemMatches(cache, item, prepared));
}

export { createCache, hasPinyinMatch, findMatches };
