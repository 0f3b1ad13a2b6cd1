.pragma library

// How the printer dialog sketches a label template from its preview map: a
// canvas of the label's size with one box per element, placeholder captions
// instead of rendered content. All results are screen pixels.

const pixelsPerMillimeter = 3.0
const designerPixelMillimeters = 25.4 / 96
const smallestCanvas = { width: 24, height: 32 }
const smallestBox = { width: 6, height: 4 }
const defaultFontSize = 12
const smallestCaption = 7
const largestPlaceholderCaption = 12

function _number(value) {
    const number = Number(value)
    return isFinite(number) ? number : 0
}

function _text(value) {
    return value === undefined || value === null ? "" : String(value)
}

function errorText(preview) {
    return preview ? _text(preview.error) : ""
}

function elements(preview) {
    return preview && Array.isArray(preview.elements) ? preview.elements : []
}

function canvasSize(preview) {
    const data = preview || {}
    return {
        width: Math.max(smallestCanvas.width, _number(data.canvasWidthMm) * pixelsPerMillimeter),
        height: Math.max(smallestCanvas.height, _number(data.canvasHeightMm) * pixelsPerMillimeter)
    }
}

// "80.0 mm × 90.0 mm"; a missing size reads 0.
function sizeLine(preview) {
    const data = preview || {}
    return _number(data.canvasWidthMm).toFixed(1) + " mm × " + _number(data.canvasHeightMm).toFixed(1) + " mm"
}

// Shrinks a canvas to fit its viewport, never enlarges it.
function fitScale(viewportWidth, viewportHeight, canvasWidth, canvasHeight) {
    if (canvasWidth <= 0 || canvasHeight <= 0)
        return 1
    return Math.max(0, Math.min(1, viewportWidth / canvasWidth, viewportHeight / canvasHeight))
}

function elementBox(element) {
    const data = element || {}
    return {
        x: _number(data.x) * pixelsPerMillimeter,
        y: _number(data.y) * pixelsPerMillimeter,
        width: Math.max(smallestBox.width, _number(data.width) * pixelsPerMillimeter),
        height: Math.max(smallestBox.height, _number(data.height) * pixelsPerMillimeter),
        radius: _text(data.type) === "qrcode" ? 4 : 2
    }
}

// A text element shows its own text, else the name of the variable that
// replaces it when printing; the other kinds show what they stand for.
function elementText(element) {
    const data = element || {}
    switch (_text(data.type)) {
    case "text":
        if (_text(data.content).length > 0)
            return _text(data.content)
        if (_text(data.variable).length > 0)
            return _text(data.variable)
        return "文本"
    case "barcode":
        return "条码"
    case "qrcode":
        return "二维码"
    case "table":
        return "表格"
    default:
        return ""
    }
}

// "left", "center" or "right".
function horizontalAlignment(element) {
    const align = _text(element ? element.textAlign : "").toLowerCase()
    if (align === "center" || align === "middle")
        return "center"
    if (align === "right" || align === "end")
        return "right"
    return "left"
}

// The designer's font size (in 96-dpi pixels) at preview scale, kept between
// the smallest readable caption and the height of the element's box.
function fontPixelSize(element, pixelsPerMm, itemHeight) {
    const designed = _number(element ? element.fontSize : 0)
    const size = (designed !== 0 ? designed : defaultFontSize) * designerPixelMillimeters * pixelsPerMm
    return Math.max(smallestCaption, Math.min(itemHeight - 2, size))
}

// Caption of the placeholder kinds (barcode, QR code, table).
function placeholderPixelSize(itemHeight) {
    return Math.max(smallestCaption, Math.min(itemHeight - 2, largestPlaceholderCaption))
}

// A line is a 1 px bar through the middle of its box, along its longer side.
function lineBar(boxWidth, boxHeight) {
    if (boxWidth >= boxHeight)
        return { x: 0, y: (boxHeight - 1) / 2, width: boxWidth, height: 1 }
    return { x: (boxWidth - 1) / 2, y: 0, width: 1, height: boxHeight }
}

// Nine squares in three rows; the outer columns dark, the middle one light.
function qrSquares(boxWidth) {
    const side = Math.max(2, boxWidth / 5)
    const squares = []
    for (let i = 0; i < 9; ++i) {
        const row = Math.floor(i / 3)
        const column = i % 3
        squares.push({
            x: 4 + column * (side + 2),
            y: 4 + row * (side + 2),
            side: side,
            dark: (i + row) % 2 === 0
        })
    }
    return squares
}

// What a box draws: "caption" for text, "line", "outline" for rect,
// "placeholder" for barcode and table, "qrcode", or "" for anything else.
function drawKind(element) {
    switch (_text(element ? element.type : "")) {
    case "text":
        return "caption"
    case "line":
        return "line"
    case "rect":
        return "outline"
    case "barcode":
    case "table":
        return "placeholder"
    case "qrcode":
        return "qrcode"
    default:
        return ""
    }
}
