.pragma library

// The search text of a product, and the back-fill that gives one to every
// product that has none. Both the home page and the product form build search
// texts by this rule; the converter is the Pinyin singleton (any object with
// its pinyin(word, options)).

// One conversion's entries joined by separator, trimmed, in lower case; a
// conversion that gave a single value instead of a list counts as that value.
function _joined(converted, separator) {
    const text = Array.isArray(converted)
            ? converted.join(separator)
            : (converted === undefined || converted === null ? "" : String(converted))
    return text.trim().toLowerCase()
}

// The pinyin initials, the full readings joined and the full readings spaced,
// without empty parts or repeats, joined by single blanks: 苹果 gives
// "pg pingguo ping guo", 米 gives "m mi", a blank name "".
function searchText(name, converter) {
    const trimmed = (name === undefined || name === null ? "" : String(name)).trim()
    if (trimmed === "")
        return ""
    const initials = converter.pinyin(trimmed, { pattern: "first", toneType: "none", type: "array" })
    const readings = converter.pinyin(trimmed, { toneType: "none", type: "array" })
    const joined = _joined(readings, "")
    const parts = [
        _joined(initials, ""),
        joined,
        Array.isArray(readings) ? _joined(readings, " ") : joined
    ]
    const collected = []
    for (const part of parts) {
        if (part !== "" && collected.indexOf(part) < 0)
            collected.push(part)
    }
    return collected.join(" ")
}

// A back-fill over a database with getProductsMissingPinyin(limit) and
// updateProductPinyin(id, text) (LocalDatabase). Each nextBatch() fetches the
// lowest-id products without a search text and stores one for each; it
// returns false once the back-fill has ended.
//
// A product that cannot be given a search text (an id of 0 or less, a name
// that yields none, a refused update) stays in the set the database returns.
// The back-fill tries every product once per run: the next fetch asks for as
// many more rows as products were left unfilled, skips those, and the
// back-fill ends when a fetch brings no product it has not tried. So it always
// ends, and products that can be filled are not hidden behind ones that
// cannot.
function createBackfill(database, buildSearchText, batchSize) {
    const tried = new Set()
    let unfilled = 0
    return {
        nextBatch: function () {
            const rows = database.getProductsMissingPinyin(batchSize + unfilled)
            let fresh = 0
            for (let i = 0; i < rows.length && fresh < batchSize; ++i) {
                const row = rows[i]
                const id = Number(row.Id) || 0
                if (tried.has(id))
                    continue
                tried.add(id)
                ++fresh
                const text = buildSearchText(row.Name === undefined || row.Name === null ? "" : row.Name)
                if (id <= 0 || text === "" || !database.updateProductPinyin(id, text))
                    ++unfilled
            }
            return fresh > 0
        }
    }
}
