.pragma library

// The dash pattern typed as comma-separated numbers. Each piece is read as a
// decimal number from its start (leading blanks skipped, reading stops at the
// first character that cannot continue the number). Pieces that give no
// number, or a length that is not above 0, are dropped: the painter cannot
// draw them. An empty result leaves the border style's own dashes.
function parse(text) {
    const source = String(text === undefined || text === null ? "" : text)
    if (source.length === 0)
        return []
    return source.split(",")
        .map(piece => parseFloat(piece))
        .filter(length => isFinite(length) && length > 0)
}
