.pragma library
.import "TwoDecimals.js" as TwoDecimals
.import "../views/components/DateTimeRules.js" as DateTimeRules

// The label variables of one ticket row, as the label templates read them by
// key, and the log row recorded for a printed label.

// "yyyy-MM-dd hh:mm:ss", local time, 24-hour clock.
function formatTime(date) {
    return DateTimeRules.formatDateTimeSeconds(date);
}

function _text(value) {
    return value === null || value === undefined ? "" : String(value);
}

// All ten keys, every value a text except itemId and productId. `now` is the
// moment the payload is built (a Date).
function build(row, now) {
    var unit = _text(row.unit);
    var price = TwoDecimals.format(row.price);
    var total = TwoDecimals.format(row.total);
    var weight = _text(row.weight);
    return {
        itemId: row.itemId,
        productId: row.productId,
        name: _text(row.name),
        unit: unit,
        price: price,
        total: total,
        unitPrice: unit.length > 0 ? price + "元/" + unit : price + "元",
        weight: (weight.length > 0 ? weight : "0.00") + unit,
        totalPrice: total + "元",
        createTime: formatTime(now)
    };
}

// The arguments of LocalDatabase.appendLogEntry for a printed label, in order.
function logArguments(payload, row) {
    return [payload.name,
            TwoDecimals.toNumber(_text(row.weight)),
            payload.unit,
            TwoDecimals.toNumber(payload.price),
            TwoDecimals.toNumber(payload.total),
            "称重",
            payload.createTime];
}
