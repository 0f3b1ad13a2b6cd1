.pragma library
.import "../../../js/TwoDecimals.js" as TwoDecimals

// The rules of the stock movement ticket that need no screen: a row made
// from a stock pick, which rows a batch books, and what the operator is told
// after a batch. Units, conversion and the two-decimal texts are the
// weighing screen's rules (WeighingRules, TwoDecimals).

function _text(value) {
    return value === undefined || value === null ? "" : String(value);
}

function _firstText(primary, fallback) {
    var text = _text(primary);
    return text !== "" ? text : _text(fallback);
}

// The product id of a pick: "productId" read as a number, else 0.
function pickedId(item) {
    if (!item || item.productId === undefined || item.productId === null)
        return 0;
    var id = Number(item.productId);
    return isNaN(id) ? 0 : id;
}

// A new ticket row for a pick, or null for a missing pick. The price is the
// picked text, kept as it is.
function rowFromPick(item) {
    if (!item)
        return null;
    var price = item.unitPrice !== undefined && item.unitPrice !== null ? item.unitPrice
              : item.UnitPrice !== undefined && item.UnitPrice !== null ? item.UnitPrice : "";
    return {
        productId: pickedId(item),
        name: _firstText(item.productName, item.ProductName),
        weight: "",
        unit: _firstText(item.unitType, item.UnitType),
        price: String(price),
        total: ""
    };
}

// What a batch does with a row: { book, quantity, refusal }. A row without a
// product or without a weight is passed over without a word; a weight below
// zero (a tare was on the scale) is refused, since stock moves only by
// amounts of goods; zero is booked.
function booking(productId, weightText, actionText) {
    var id = Number(productId);
    if (!(id > 0) || _text(weightText) === "")
        return { book: false, quantity: 0, refusal: "" };
    var quantity = TwoDecimals.toNumber(weightText);
    if (quantity < 0)
        return { book: false, quantity: quantity, refusal: "重量为负，无法" + actionText };
    return { book: true, quantity: quantity, refusal: "" };
}

// The toast after a batch: { text, type }. Counts of booked and refused rows
// and the reason of the first refusal.
function summary(actionText, booked, refused, firstRefusal) {
    if (booked === 0 && refused === 0)
        return { text: "没有已称重的条目，未" + actionText, type: "warning" };
    if (refused === 0)
        return { text: "已" + actionText + " " + booked + " 条", type: "success" };
    var text = "已" + actionText + " " + booked + " 条，" + refused + " 条未" + actionText + "：" + firstRefusal;
    return { text: text, type: booked > 0 ? "warning" : "error" };
}
