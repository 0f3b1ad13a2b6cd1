import QtQuick
import QtTest
import Tarvos

// The stock movement ticket's rules as plain functions: a row from a pick,
// which rows a batch books, and the toast after a batch.
TestCase {
    name: "StockTicket"

    function test_rowFromPick_data() {
        return [
            { tag: "the list's pick", item: { productId: 7, productName: "苹果", unitType: "斤", unitPrice: "12.5" },
              row: { productId: 7, name: "苹果", weight: "", unit: "斤", price: "12.5", total: "" } },
            { tag: "capitalised keys", item: { productId: "8", ProductName: "梨", UnitType: "公斤", UnitPrice: 3 },
              row: { productId: 8, name: "梨", weight: "", unit: "公斤", price: "3", total: "" } },
            { tag: "empty texts fall back", item: { productId: 9, productName: "", ProductName: "备", unitType: "", UnitType: "克",
                                                    unitPrice: null, UnitPrice: 0 },
              row: { productId: 9, name: "备", weight: "", unit: "克", price: "0", total: "" } },
            { tag: "no id, no price", item: { productName: "散货" },
              row: { productId: 0, name: "散货", weight: "", unit: "", price: "", total: "" } },
            { tag: "an empty price is kept", item: { productId: 3, unitPrice: "" },
              row: { productId: 3, name: "", weight: "", unit: "", price: "", total: "" } }
        ]
    }

    function test_rowFromPick(data) {
        compare(StockTicket.rowFromPick(data.item), data.row)
    }

    function test_missingPick() {
        compare(StockTicket.rowFromPick(undefined), null)
        compare(StockTicket.rowFromPick(null), null)
        compare(StockTicket.pickedId({ productId: null }), 0)
        compare(StockTicket.pickedId({ productId: "x" }), 0)
    }

    function test_booking_data() {
        return [
            { tag: "weighed", id: 3, weight: "2.00", plan: { book: true, quantity: 2, refusal: "" } },
            { tag: "zero is booked", id: 3, weight: "0.00", plan: { book: true, quantity: 0, refusal: "" } },
            { tag: "negative refused", id: 3, weight: "-0.50", plan: { book: false, quantity: -0.5, refusal: "重量为负，无法出库" } },
            { tag: "no weight passed over", id: 3, weight: "", plan: { book: false, quantity: 0, refusal: "" } },
            { tag: "no product passed over", id: 0, weight: "1.00", plan: { book: false, quantity: 0, refusal: "" } },
            { tag: "id as text", id: "4", weight: "1.25", plan: { book: true, quantity: 1.25, refusal: "" } }
        ]
    }

    function test_booking(data) {
        compare(StockTicket.booking(data.id, data.weight, "出库"), data.plan)
    }

    function test_summary_data() {
        return [
            { tag: "all booked", booked: 3, refused: 0, first: "", text: "已入库 3 条", type: "success" },
            { tag: "some refused", booked: 2, refused: 1, first: "库存不足，无法完成出库",
              text: "已入库 2 条，1 条未入库：库存不足，无法完成出库", type: "warning" },
            { tag: "all refused", booked: 0, refused: 2, first: "库存记录不存在",
              text: "已入库 0 条，2 条未入库：库存记录不存在", type: "error" },
            { tag: "nothing weighed", booked: 0, refused: 0, first: "", text: "没有已称重的条目，未入库", type: "warning" }
        ]
    }

    function test_summary(data) {
        compare(StockTicket.summary("入库", data.booked, data.refused, data.first), { text: data.text, type: data.type })
    }
}
