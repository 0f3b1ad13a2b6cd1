import QtQuick
import QtTest
import Tarvos

// The picker's catalogue: page reads, entries, the filter and the pick.
TestCase {
    name: "ProductCatalog"

    // A catalogue of `count` products served in pages, recording each call.
    function pagedSource(count) {
        var source = { calls: [] }
        source.getPage = function(pageIndex, pageSize) {
            source.calls.push([pageIndex, pageSize])
            var rows = []
            for (var i = pageIndex * pageSize; i < Math.min(count, (pageIndex + 1) * pageSize); ++i)
                rows.push({ Id: count - i, Name: "p" + i })
            return { Total: count, Data: rows }
        }
        return source
    }

    function test_readAll_pages_data() {
        return [
            { tag: "empty", count: 0, calls: 1 },
            { tag: "199", count: 199, calls: 1 },
            { tag: "200", count: 200, calls: 2 },
            { tag: "400", count: 400, calls: 3 },
            { tag: "401", count: 401, calls: 3 }
        ]
    }

    function test_readAll_pages(row) {
        var source = pagedSource(row.count)
        var entries = ProductCatalog.readAll(source.getPage)
        compare(source.calls.length, row.calls)
        for (var i = 0; i < source.calls.length; ++i)
            compare(source.calls[i], [i, 200])
        compare(entries.length, row.count)
        if (row.count > 0) {
            compare(entries[0].name, "p0")
            compare(entries[row.count - 1].name, "p" + (row.count - 1))
        }
    }

    // With no time to spare a turn still reads one page; the read ends with
    // the same pages and entries as reading all at once.
    function test_readPages_onePagePerTurnWithoutBudget(row) {
        var source = pagedSource(row.count)
        var read = ProductCatalog.startRead(source.getPage)
        var turns = 0
        var done = false
        while (!done) {
            done = ProductCatalog.readPages(read, 0)
            ++turns
            compare(source.calls.length, turns)
        }
        compare(turns, row.calls)
        verify(read.done)
        compare(read.entries, ProductCatalog.readAll(pagedSource(row.count).getPage))
    }

    function test_readPages_onePagePerTurnWithoutBudget_data() {
        return test_readAll_pages_data()
    }

    function test_readRows_dataNotAListEnds() {
        var calls = 0
        var rows = ProductCatalog.readRows(function() { ++calls; return { Data: { length: 500 } } })
        compare(calls, 1)
        compare(rows, [])
    }

    function test_readAll_missingPageEnds() {
        var calls = 0
        var entries = ProductCatalog.readAll(function() { ++calls; return calls === 1 ? undefined : {} })
        compare(calls, 1)
        compare(entries.length, 0)
    }

    function test_entryFromRow_data() {
        return [
            { tag: "full row",
              row: { Id: 7, CategoryId: 2, CategoryName: "水果", Name: "苹果", Code: "A1", Barcode: "690", ImgUrl: "file:///x.png", UnitType: "斤", UnitPrice: 6.8 },
              entry: { productId: 7, categoryId: 2, categoryName: "水果", name: "苹果", code: "A1", barcode: "690", imgUrl: "file:///x.png", unitType: "斤", unitPrice: 6.8 } },
            { tag: "no category",
              row: { Id: 8, CategoryId: null, Name: "袋" },
              entry: { productId: 8, categoryId: 0, categoryName: "", name: "袋", code: "", barcode: "", imgUrl: "", unitType: "", unitPrice: 0 } },
            { tag: "missing row", row: undefined,
              entry: { productId: 0, categoryId: 0, categoryName: "", name: "", code: "", barcode: "", imgUrl: "", unitType: "", unitPrice: 0 } },
            { tag: "price kept as given", row: { Id: 1, UnitPrice: "abc" },
              entry: { productId: 1, unitPrice: "abc" } }
        ]
    }

    function test_entryFromRow(data) {
        var entry = ProductCatalog.entryFromRow(data.row)
        for (var key in data.entry)
            compare(entry[key], data.entry[key], key)
    }

    function test_categoryEntries() {
        compare(ProductCatalog.categoryEntries([{ Id: 3, Name: "蔬菜" }, { Id: 2, Name: "水果" }, {}]),
                [{ categoryId: 0, name: "全部" }, { categoryId: 3, name: "蔬菜" },
                 { categoryId: 2, name: "水果" }, { categoryId: 0, name: "" }])
        compare(ProductCatalog.categoryEntries(undefined), [{ categoryId: 0, name: "全部" }])
        compare(ProductCatalog.categoryRows([{ Id: 3, Name: "蔬菜" }, null]),
                [{ categoryId: 3, name: "蔬菜" }, { categoryId: 0, name: "" }])
        compare(ProductCatalog.categoryRows(undefined), [])
    }

    readonly property var catalogue: [
        { productId: 1, categoryId: 1, categoryName: "水果", name: "苹果", code: "", barcode: "", unitType: "斤", unitPrice: 6.8, imgUrl: "" },
        { productId: 2, categoryId: 1, categoryName: "水果", name: "香蕉", code: "PG-9", barcode: "", unitType: "斤", unitPrice: 3, imgUrl: "" },
        { productId: 3, categoryId: 2, categoryName: "蔬菜", name: "白菜", code: "", barcode: "69pg", unitType: "公斤", unitPrice: "x", imgUrl: "" },
        { productId: 4, categoryId: 0, categoryName: "", name: "Pg Bag", code: "", barcode: "", unitType: "", unitPrice: 1, imgUrl: "" },
        { productId: 5, categoryId: 2, categoryName: "蔬菜", name: "苹果梨", code: "", barcode: "", unitType: "斤", unitPrice: 4, imgUrl: "" }
    ]

    // A stand-in for Pinyin.match that knows the initials of three names and
    // records every name it was asked about.
    function matcher() {
        var m = { asked: [] }
        var initials = { "苹果": "pg", "苹果梨": "pgl", "香蕉": "xj", "白菜": "bc" }
        m.match = function(text, keyword) {
            m.asked.push(text)
            var known = initials[text]
            return known !== undefined && known.indexOf(keyword) === 0 ? [0] : null
        }
        return m
    }

    function names(cards) {
        return cards.map(function(c) { return c.name })
    }

    function test_filter_data() {
        return [
            { tag: "everything", category: 0, keyword: "", names: ["苹果", "香蕉", "白菜", "Pg Bag", "苹果梨"], asked: [] },
            { tag: "a category", category: 2, keyword: "", names: ["白菜", "苹果梨"], asked: [] },
            // Substrings in any case (name, category, code, barcode) are
            // tried before the pinyin matcher, which only sees the rest.
            { tag: "pg with blanks", category: 0, keyword: "  PG ", names: ["苹果", "香蕉", "白菜", "Pg Bag", "苹果梨"], asked: ["苹果", "苹果梨"] },
            { tag: "pg in 水果", category: 1, keyword: "pg", names: ["苹果", "香蕉"], asked: ["苹果"] },
            { tag: "category name", category: 0, keyword: "蔬菜", names: ["白菜", "苹果梨"], asked: ["苹果", "香蕉", "Pg Bag"] },
            { tag: "no category only under all", category: 3, keyword: "", names: [], asked: [] }
        ]
    }

    function test_filter(data) {
        var m = matcher()
        var cards = ProductCatalog.filter(catalogue, data.category, data.keyword, m.match)
        compare(names(cards), data.names)
        compare(m.asked, data.asked)
    }

    // The cards are the catalogue's own entries, not copies.
    function test_filter_keepsTheEntries() {
        var cards = ProductCatalog.filter(catalogue, 2, "", null)
        verify(cards[0] === catalogue[2])
        verify(cards[1] === catalogue[4])
    }

    // The four texts are searched one by one: a keyword never matches across
    // the end of one and the start of the next.
    function test_keywordStaysWithinOneText() {
        var entry = ProductCatalog.entryFromRow({ Id: 1, Name: "ab", CategoryName: "cd", Code: "ef", Barcode: "gh" })
        var never = function() { return null }
        verify(ProductCatalog.matchesKeyword(entry, "AB", never))
        verify(ProductCatalog.matchesKeyword(entry, "gh", never))
        verify(!ProductCatalog.matchesKeyword(entry, "bc", never))
        verify(!ProductCatalog.matchesKeyword(entry, "b c", never))
    }

    function test_selectedProduct_data() {
        return [
            { tag: "number", price: 6.8, expected: 6.8 },
            { tag: "text", price: "3.5", expected: 3.5 },
            { tag: "not a number", price: "x", expected: 0 },
            { tag: "null", price: null, expected: 0 },
            { tag: "missing", price: undefined, expected: 0 }
        ]
    }

    function test_selectedProduct(row) {
        var pick = ProductCatalog.selectedProduct({ productId: 9, name: "苹果", unitType: "斤", unitPrice: row.price, imgUrl: "file:///a.png" })
        compare(pick, { Id: 9, Name: "苹果", UnitType: "斤", UnitPrice: row.expected, ImgUrl: "file:///a.png" })
    }
}
