.pragma library

// Where an on-screen keyboard pop-up goes next to the field it edits. Both
// keyboard pop-ups place themselves by this one rule, working on their
// measured outer size, so a style's padding never needs to be known here.

var margin = 8

function clamp(value, low, high) {
    return Math.max(low, Math.min(high, value))
}

// True when a pop-up of size w × h at (x, y) covers part of the field.
function overlaps(x, y, w, h, field) {
    return !(x >= field.right || x + w <= field.left || y >= field.bottom || y + h <= field.top)
}

// The sides in the order they are tried, each with its unclamped position and
// whether the pop-up fits there without clamping.
function candidates(field, w, h, hostWidth, hostHeight) {
    return [
        { side: "below", x: field.left, y: field.bottom + margin,
          fits: field.bottom + margin + h <= hostHeight - margin },
        { side: "above", x: field.left, y: field.top - h - margin,
          fits: field.top - margin - h >= margin },
        { side: "right", x: field.right + margin, y: field.top,
          fits: field.right + margin + w <= hostWidth - margin },
        { side: "left", x: field.left - w - margin, y: field.top,
          fits: field.left - margin - w >= margin }
    ]
}

// field: { left, top, right, bottom } in host coordinates; w, h: the pop-up's
// measured outer size; hostWidth, hostHeight: the window's content item.
// Returns { side, x, y, fits }: the first side that fits, clamped; else the
// first clamped side that leaves the field uncovered; else the clamped
// position below, covering part of the field.
function choose(field, w, h, hostWidth, hostHeight) {
    const maxX = Math.max(margin, hostWidth - w - margin)
    const maxY = Math.max(margin, hostHeight - h - margin)
    const clamped = candidates(field, w, h, hostWidth, hostHeight).map(function (c) {
        return { side: c.side, x: clamp(c.x, margin, maxX), y: clamp(c.y, margin, maxY), fits: c.fits }
    })
    for (const c of clamped) {
        if (c.fits)
            return c
    }
    for (const c of clamped) {
        if (!overlaps(c.x, c.y, w, h, field))
            return c
    }
    return clamped[0]
}
