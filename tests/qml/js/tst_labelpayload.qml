import QtQuick
import QtTest
import Tarvos

// The label variables of a ticket row and the log row of a printed label.
TestCase {
    name: "LabelPayload"

    readonly property var moment: new Date(2026, 6, 1, 9, 5, 7)

    function test_build_data() {
        return [
            { tag: "weighed 斤 row",
              row: { itemId: 3, productId: "P-7", name: "苹果", unit: "斤", weight: "4.53", price: "188.00", total: "851.64" },
              expected: { name: "苹果", unit: "斤", price: "188.00", total: "851.64",
                          unitPrice: "188.00元/斤", weight: "4.53斤", totalPrice: "851.64元" } },
            { tag: "never weighed",
              row: { itemId: 4, productId: 9, name: "梨", unit: "公斤", weight: "", price: "5.00", total: "0.00" },
              expected: { name: "梨", unit: "公斤", price: "5.00", total: "0.00",
                          unitPrice: "5.00元/公斤", weight: "0.00公斤", totalPrice: "0.00元" } },
            { tag: "no unit",
              row: { itemId: 5, productId: 0, name: "袋", unit: "", weight: "1.00", price: "0.5", total: "0.5" },
              expected: { name: "袋", unit: "", price: "0.50", total: "0.50",
                          unitPrice: "0.50元", weight: "1.00", totalPrice: "0.50元" } },
            { tag: "missing texts",
              row: { itemId: 6, productId: 1 },
              expected: { name: "", unit: "", price: "0.00", total: "0.00",
                          unitPrice: "0.00元", weight: "0.00", totalPrice: "0.00元" } },
            { tag: "price not a number",
              row: { itemId: 7, productId: 1, name: "x", unit: "斤", weight: "1.00", price: "abc", total: "abc" },
              expected: { name: "x", unit: "斤", price: "0.00", total: "0.00",
                          unitPrice: "0.00元/斤", weight: "1.00斤", totalPrice: "0.00元" } }
        ]
    }

    function test_build(data) {
        var payload = LabelPayload.build(data.row, moment)
        compare(Object.keys(payload).sort(),
                ["createTime", "itemId", "name", "price", "productId", "total", "totalPrice", "unit", "unitPrice", "weight"])
        compare(payload.itemId, data.row.itemId)
        compare(payload.productId, data.row.productId)
        compare(payload.createTime, "2026-07-01 09:05:07")
        for (var key in data.expected)
            compare(payload[key], data.expected[key], key)
    }

    function test_formatTime_usesA24HourClock() {
        compare(LabelPayload.formatTime(new Date(2025, 11, 31, 23, 59, 58)), "2025-12-31 23:59:58")
        compare(LabelPayload.formatTime(new Date(2025, 0, 2, 0, 0, 0)), "2025-01-02 00:00:00")
    }

    function test_logArguments_data() {
        return [
            { tag: "weighed", row: { itemId: 1, productId: 1, name: "苹果", unit: "斤", weight: "1.50", price: "6.80", total: "10.20" },
              expected: ["苹果", 1.5, "斤", 6.8, 10.2, "称重", "2026-07-01 09:05:07"] },
            { tag: "never weighed", row: { itemId: 2, productId: 1, name: "梨", unit: "", weight: "", price: "3", total: "0.00" },
              expected: ["梨", 0, "", 3, 0, "称重", "2026-07-01 09:05:07"] }
        ]
    }

    function test_logArguments(data) {
        var payload = LabelPayload.build(data.row, moment)
        compare(LabelPayload.logArguments(payload, data.row), data.expected)
    }
}
