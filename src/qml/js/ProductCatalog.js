.pragma library

// The product picker's catalogue: reading it page by page, the entry kept per
// product, the category and keyword filter, and the pick it reports. Pure
// functions; the database and the pinyin matcher are handed in.

var PageSize = 200;

function _text(value) {
    return value === null || value === undefined ? "" : String(value);
}

function _number(value) {
    var n = Number(value);
    return value === null || value === undefined || isNaN(n) ? 0 : n;
}

// One catalogue entry from one ProductRow (a missing row has no keys). It
// carries its four searchable texts lower-cased and joined, once, so that a
// keystroke's filtering is one substring test per product.
function entryFromRow(row) {
    var r = row ? row : {};
    var entry = {
        productId: _number(r.Id),
        categoryId: _number(r.CategoryId),
        categoryName: _text(r.CategoryName),
        name: _text(r.Name),
        code: _text(r.Code),
        barcode: _text(r.Barcode),
        imgUrl: _text(r.ImgUrl),
        unitType: _text(r.UnitType),
        unitPrice: r.UnitPrice === undefined ? 0 : r.UnitPrice
    };
    entry._searchText = _searchText(entry);
    return entry;
}

// Name, category name, code and barcode, lower case, one per line: a keyword
// (trimmed, typed on the keyboard) never holds a line break, so it matches
// within one of them only.
function _searchText(entry) {
    return [_text(entry.name), _text(entry.categoryName), _text(entry.code), _text(entry.barcode)]
            .join("\n").toLowerCase();
}

// Appends the rows of page `pageIndex` to `rows`; true when another page
// follows. `getPage(pageIndex, pageSize)` returns a PagedResult; reading stops
// after the first page that holds fewer than PageSize rows (an empty or
// missing page, or one whose Data is no list, included).
function readPageInto(getPage, pageIndex, rows) {
    var result = getPage(pageIndex, PageSize);
    var pageRows = result && Array.isArray(result.Data) ? result.Data : [];
    for (var i = 0; i < pageRows.length; ++i)
        rows.push(pageRows[i]);
    return pageRows.length >= PageSize;
}

// The rows of every page, in the database's order.
function readRows(getPage) {
    var rows = [];
    for (var page = 0; readPageInto(getPage, page, rows); ++page) {}
    return rows;
}

// A read of the whole catalogue that goes on a few pages at a time
// (readPages), so that a large catalogue can be read over several turns of
// the event loop. Its `entries` are complete once `done` is set.
function startRead(getPage) {
    return { getPage: getPage, nextPage: 0, entries: [], done: false };
}

// How long one turn may go on reading pages before it gives the event loop
// back; it reads one page at least. Short, since a frame may have to wait for
// a few turns, and now and then for a garbage collection as well.
var TurnBudgetMs = 4;

// Reads at least one page, and more while the turn's budget lasts; true when
// the read is done.
function readPages(read, budgetMs) {
    var start = Date.now();
    while (!read.done) {
        var rows = [];
        read.done = !readPageInto(read.getPage, read.nextPage++, rows);
        for (var i = 0; i < rows.length; ++i)
            read.entries.push(entryFromRow(rows[i]));
        if (Date.now() - start >= budgetMs)
            break;
    }
    return read.done;
}

// Every product as a catalogue entry, in the database's order, at once.
function readAll(getPage) {
    var read = startRead(getPage);
    readPages(read, Infinity);
    return read.entries;
}

// One entry ({ categoryId, name }) per category row, in the order received.
function categoryRows(rows) {
    var entries = [];
    var list = rows ? rows : [];
    for (var i = 0; i < list.length; ++i) {
        var r = list[i] ? list[i] : {};
        entries.push({ categoryId: _number(r.Id), name: _text(r.Name) });
    }
    return entries;
}

// The category entries behind the chips: "全部" first, then the categories
// in the order received.
function categoryEntries(rows) {
    return [{ categoryId: 0, name: "全部" }].concat(categoryRows(rows));
}

// Substrings of name, category name, code and barcode in any letter case,
// then the name's pinyin, whole or by initials (`pinyinMatch(text, keyword)`
// returns null when it does not match).
function matchesKeyword(entry, keyword, pinyinMatch) {
    return _matchesLowerKeyword(entry, _text(keyword).trim().toLowerCase(), pinyinMatch);
}

function _matchesLowerKeyword(entry, k, pinyinMatch) {
    if (k.length === 0)
        return true;
    var searchText = entry._searchText !== undefined ? entry._searchText : _searchText(entry);
    if (searchText.indexOf(k) >= 0)
        return true;
    return pinyinMatch(_text(entry.name), k) !== null;
}

// The entries to show as cards, in catalogue order; a card's row id is its
// position in this list. The category test comes first, so the pinyin
// matcher only runs on products of the chosen category (0 = every one).
function filter(entries, selectedCategoryId, keyword, pinyinMatch) {
    var k = _text(keyword).trim().toLowerCase();
    var cards = [];
    for (var i = 0; i < entries.length; ++i) {
        var entry = entries[i];
        if (selectedCategoryId > 0 && _number(entry.categoryId) !== selectedCategoryId)
            continue;
        if (_matchesLowerKeyword(entry, k, pinyinMatch))
            cards.push(entry);
    }
    return cards;
}

// The SelectedProduct a pressed card (a catalogue entry) reports; the unit
// price as a number, 0 when it gives none.
function selectedProduct(card) {
    return {
        Id: card.productId,
        Name: card.name,
        UnitType: card.unitType,
        UnitPrice: _number(card.unitPrice),
        ImgUrl: card.imgUrl
    };
}
