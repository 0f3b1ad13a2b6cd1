.pragma library

// The stock list's cards: what a card shows of a stock row, what a pressed
// card hands on, and the product id a pick in the creation drawer carries.
// Numbers become text as a script writes them, unrounded (2.5 → "2.5").

// How many stock rows the list reads: the first page only, no paging.
var pageSize = 60;

function _text(value) {
    return value === undefined || value === null ? "" : String(value);
}

function _number(value) {
    var n = Number(value);
    return isNaN(n) ? 0 : n;
}

// The card entry of an InventoryRow; rowId is the card's place in the list.
function cardEntry(row, rowId) {
    var item = row ? row : {};
    var unitType = _text(item.UnitType);
    var price = item.UnitPrice !== undefined ? item.UnitPrice : item.unitPrice;
    return {
        rowId: rowId,
        productId: item.ProductId !== undefined ? _number(item.ProductId)
                 : item.productId !== undefined ? _number(item.productId) : 0,
        name: _text(item.ProductName),
        unitType: unitType,
        unitPrice: _text(price),
        qty: _text(item.Quantity) + unitType,
        img: _text(item.ImgUrl)
    };
}

// The rows of a PagedResult: its "Data", or nothing.
function pageRows(result) {
    return result && result.Data ? result.Data : [];
}

// The product a pressed card hands to the stock movement ticket.
function pickOf(card) {
    return {
        productId: card.productId,
        productName: card.name,
        unitType: card.unitType,
        unitPrice: card.unitPrice
    };
}

// The product id of a picker's SelectedProduct: "Id", else "id", else 0.
function pickedProductId(item) {
    if (!item)
        return 0;
    var id = item.Id !== undefined ? item.Id : item.id;
    var n = Number(id);
    return id === undefined || id === null || isNaN(n) ? 0 : n;
}
