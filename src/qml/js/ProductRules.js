.pragma library

// Value rules of the product catalogue shared by the product page, its
// creation drawer and the catalogue synchronisation.

// The units the product screens offer, in this order.
var UNIT_OPTIONS = ["公斤", "斤", "瓶", "箱", "件", "包", "盒"]

// A colour of the style when it gives one, else the fallback.
function styleColor(value, fallback) {
    return value === undefined || value === null ? fallback : value
}

// The database keeps the sort value in a 32-bit signed integer.
var MAX_SORT = 2147483647

function isSortValue(value) {
    return typeof value === "number" && isFinite(value) && Math.floor(value) === value
            && value >= 0 && value <= MAX_SORT
}

function isPriceValue(value) {
    return typeof value === "number" && isFinite(value) && value >= 0
}

// Two decimals, the nearest hundredth of the exact double, a tie away from
// zero: toFixed's rounding (0.125 reads 0.13, 1.005 reads 1.00).
function formatPrice(value) {
    var number = Number(value)
    return isFinite(number) ? number.toFixed(2) : "0.00"
}

function roundPrice(value) {
    return Number(Number(value).toFixed(2))
}

// The text a price edit starts from: the shortest decimal text (12.5, 3).
function priceEditText(value) {
    return value === undefined || value === null ? "0" : String(Number(value))
}

// The value of a typed price: 0 for an empty text, else the text as a number.
function priceFromText(text) {
    var trimmed = text === undefined || text === null ? "" : String(text).trim()
    return trimmed === "" ? 0 : Number(trimmed)
}

// Expected height of a cell's drop-down list: 40 per entry, at most 8, plus 16.
function estimatedPopupHeight(entryCount) {
    return Math.min(Math.max(entryCount, 0), 8) * 40 + 16
}

// A list opens upward only when it does not fit below and there is more room above.
function opensUpward(pageHeight, cardY, cardHeight, popupHeight) {
    var below = (pageHeight || 0) - ((cardY || 0) + (cardHeight || 0)) - 12
    var above = (cardY || 0) - 12
    return below < (popupHeight || 0) && above > below
}

// The creation form's checks in order. Returns { error } with the first
// failing check's text, or { price, sort } with the values to store.
function checkProductForm(form) {
    function trimmed(value) {
        return value === undefined || value === null ? "" : String(value).trim()
    }
    if (trimmed(form.name) === "")
        return { error: "请填写商品名称" }
    if (trimmed(form.unit) === "")
        return { error: "请选择商品单位" }
    var priceText = trimmed(form.price)
    if (priceText === "")
        return { error: "请填写商品单价" }
    var price = Number(priceText)
    if (!isPriceValue(price))
        return { error: "商品单价格式不正确" }
    var sortText = trimmed(form.sort)
    var sort = sortText === "" ? 0 : Number(sortText)
    if (!isSortValue(sort))
        return { error: "排序必须为非负整数" }
    return { price: price, sort: sort }
}
