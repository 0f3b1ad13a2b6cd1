// Deferred build of the library's built-in word patterns.
//
// Appended to the library's module by cmake/PinyinProModule.cmake; it runs in
// the module's own scope (acTree, PatternsNormal). The library inserts all of
// its word patterns into the word matcher while the module loads, which costs
// the start-up a noticeable pause although the application never needs them
// (its search texts are per-character readings). The eager build is removed
// from the library, and the patterns are inserted here, at once or in chunks,
// when someone asks for them.

const DefaultPatternChunkSize = 500;

// A chunk size that is not a whole number of at least 1 would never advance a
// chunked build (0, NaN) or advance it by nothing: such sizes fall back to the
// default instead of looping for ever.
function validChunkSize(size, fallback) {
    return typeof size === "number" && Number.isFinite(size) && size >= 1 ? Math.floor(size) : fallback;
}

class PatternsBuilder {
    constructor(patterns) {
        this.patterns = patterns;
        this.sizePerBuild = DefaultPatternChunkSize;
        this.progressCallback = () => {};
        this.finishedCallback = () => {};
        this.progress = { total: patterns.length, built: 0, percent: 0 };
        this.generator = this.build();
    }

    // One chunk per resumption; the chunk size is read anew at every step,
    // so a caller may change it while the build runs.
    *build() {
        const total = this.patterns.length;
        this.progress.total = total;
        let start = 0;
        while (start < total) {
            const end = Math.min(start + validChunkSize(this.sizePerBuild, DefaultPatternChunkSize), total);
            // The incremental insertion the library uses for a dictionary added at run time.
            acTree.build(this.patterns.slice(start, end));
            this.progress.built = end;
            this.progress.percent = Math.floor(end * 100 / total);
            this.progressCallback(this.progress);
            start = end;
            yield this.progress;
        }
        this.finishedCallback();
    }
}

let patternsNormalBuilder = new PatternsBuilder(PatternsNormal);

// The one generator that builds the built-in patterns, or null once they are
// built. A build that stopped half way continues where it stopped.
function getPatternsNormalBuilder(sizePerBuild, progressCallback, finishedCallback) {
    const builder = patternsNormalBuilder;
    if (!builder)
        return null;
    builder.sizePerBuild = sizePerBuild;
    if (typeof progressCallback === "function")
        builder.progressCallback = progressCallback;
    builder.finishedCallback = () => {
        patternsNormalBuilder = null;
        if (typeof finishedCallback === "function")
            finishedCallback();
    };
    return builder.generator;
}

export { getPatternsNormalBuilder };
