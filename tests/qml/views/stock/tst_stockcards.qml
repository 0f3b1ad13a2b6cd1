import QtQuick
import QtTest
import Tarvos

// What a stock card shows of a stock row and what it hands on, as plain
// functions.
TestCase {
    name: "StockCards"

    function test_cardEntry_data() {
        return [
            { tag: "decimal quantity", row: { ProductId: 7, ProductName: "苹果", UnitType: "公斤", UnitPrice: 12.5,
                                             Quantity: 2.5, ImgUrl: "file:///a.png" }, rowId: 3,
              entry: { rowId: 3, productId: 7, name: "苹果", unitType: "公斤", unitPrice: "12.5", qty: "2.5公斤",
                       img: "file:///a.png" } },
            { tag: "whole numbers unrounded", row: { ProductId: "8", ProductName: "梨", UnitType: "斤", UnitPrice: 12,
                                                     Quantity: 3 }, rowId: 0,
              entry: { rowId: 0, productId: 8, name: "梨", unitType: "斤", unitPrice: "12", qty: "3斤", img: "" } },
            { tag: "empty unit: the number alone", row: { ProductId: 9, ProductName: "件货", UnitType: "",
                                                          UnitPrice: 0, Quantity: 0.1 }, rowId: 1,
              entry: { rowId: 1, productId: 9, name: "件货", unitType: "", unitPrice: "0", qty: "0.1", img: "" } },
            { tag: "lower-case keys", row: { productId: 4, unitPrice: 3.25, Quantity: 1 }, rowId: 2,
              entry: { rowId: 2, productId: 4, name: "", unitType: "", unitPrice: "3.25", qty: "1", img: "" } },
            { tag: "nothing known", row: {}, rowId: 5,
              entry: { rowId: 5, productId: 0, name: "", unitType: "", unitPrice: "", qty: "", img: "" } },
            { tag: "missing row", row: undefined, rowId: 6,
              entry: { rowId: 6, productId: 0, name: "", unitType: "", unitPrice: "", qty: "", img: "" } }
        ]
    }

    function test_cardEntry(data) {
        compare(StockCards.cardEntry(data.row, data.rowId), data.entry)
    }

    function test_pickOf() {
        const entry = StockCards.cardEntry({ ProductId: 7, ProductName: "苹果", UnitType: "斤", UnitPrice: 12 }, 0)
        compare(StockCards.pickOf(entry), { productId: 7, productName: "苹果", unitType: "斤", unitPrice: "12" })
    }

    function test_pickedProductId_data() {
        return [
            { tag: "Id", item: { Id: 12 }, id: 12 },
            { tag: "id", item: { id: "5" }, id: 5 },
            { tag: "Id wins", item: { Id: 3, id: 4 }, id: 3 },
            { tag: "none", item: { Name: "x" }, id: 0 },
            { tag: "not a number", item: { Id: "abc" }, id: 0 },
            { tag: "null", item: { Id: null }, id: 0 },
            { tag: "missing item", item: null, id: 0 }
        ]
    }

    function test_pickedProductId(data) {
        compare(StockCards.pickedProductId(data.item), data.id)
    }

    function test_pageRows() {
        compare(StockCards.pageRows({ Total: 2, Data: [{ a: 1 }] }), [{ a: 1 }])
        compare(StockCards.pageRows({ Total: 0 }), [])
        compare(StockCards.pageRows(undefined), [])
        compare(StockCards.pageSize, 60)
    }
}
