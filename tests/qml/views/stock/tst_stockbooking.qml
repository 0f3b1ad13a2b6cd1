import QtQuick
import QtQuick.Controls
import QtTest
import LumiroFixtures
import Tarvos

// Batch stock-in and stock-out of the ticket on a real database: the stock
// arithmetic and its log rows, refusals shown to the operator while the other
// rows are booked, negative weights never booked, and one inventoryChanged
// per batch that booked anything.
Item {
    id: root
    width: 1280
    height: 720

    WeightDisplay {
        id: display
        width: 500
        height: 170
    }

    Component {
        id: ticketComponent
        InventoryDetailList {
            y: 190
            width: 520
            height: 500
            weightDisplay: display
            scaleConnected: true
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    MessageLog {
        id: messageLog
    }

    TestCase {
        name: "StockBooking"
        when: windowShown

        property var ticket: null
        property var changedSpy: null
        property var ids: ({})

        function initTestCase() {
            const products = [["苹果", "斤", 8], ["牛肉", "公斤", 60], ["无库存", "件", 3], ["大米", "公斤", 4.5]]
            for (const p of products) {
                verify(LocalDatabase.createProduct(p[0], 0, p[1], p[2]), LocalDatabase.lastError)
                ids[p[0]] = LocalDatabase.getProductList(p[0]).Data[0].Id
            }
        }

        function init() {
            SettingsStore.setValue("scale/unit", 0)
            display.weightValue = 0
            messageLog.clear()
        }

        // Sets a product's stock to the quantity through the database's own
        // movements.
        function setStock(name, quantity) {
            verify(LocalDatabase.createInventory(ids[name], 0))
            const now = stockOf(name)
            if (quantity > now)
                verify(LocalDatabase.addInventory(ids[name], quantity - now))
            else if (quantity < now)
                verify(LocalDatabase.subInventory(ids[name], now - quantity))
            compare(stockOf(name), quantity)
        }

        function stockOf(name) {
            const rows = LocalDatabase.getInventoryList(name).Data.filter(r => r.ProductName === name)
            return rows.length > 0 ? Number(rows[0].Quantity) : undefined
        }

        function newestLogs(count) {
            return LocalDatabase.getLogList("", "", 0, count).Data
        }

        function logCount() {
            return LocalDatabase.getLogList("", "", 0, 1).Total
        }

        function make(productNames) {
            ticket = createTemporaryObject(ticketComponent, root)
            verify(ticket)
            changedSpy = createTemporaryObject(spyComponent, root, { target: ticket, signalName: "inventoryChanged" })
            for (const name of productNames)
                pick(name)
            tryCompare(ticket, "selectedIndex", productNames.length - 1)
            return ticket
        }

        // The product as the stock list hands a pressed card on.
        function pick(name) {
            const product = LocalDatabase.getProductList(name).Data[0]
            ticket.addInventoryItem({ productId: product.Id, productName: product.Name,
                                      unitType: product.UnitType, unitPrice: String(product.UnitPrice) })
        }

        // The names on the ticket's rows, in order.
        function names() {
            const out = []
            for (let i = 0; i < ticket.detailModel.count; ++i)
                out.push(ticket.detailModel.get(i).name)
            return out
        }

        function child(name, parentItem) {
            const item = findChild(parentItem || ticket, name)
            verify(item, name)
            return item
        }

        function rowItem(index) {
            const list = child("listView")
            list.forceLayout()
            return list.itemAtIndex(index)
        }

        // Types the weight into a row on the keypad and closes it.
        function typeWeight(index, text) {
            const keypad = child("weightKeypad")
            mouseClick(child("weightField", rowItem(index)))
            tryCompare(keypad, "opened", true)
            for (const ch of text)
                mouseClick(findChild(keypad.contentItem, "key_" + ch))
            mouseClick(findChild(keypad.contentItem, "closeButton"))
            tryCompare(keypad, "visible", false)
        }

        function confirmBatch(buttonName, dialogName) {
            const dialog = child(dialogName)
            mouseClick(child(buttonName))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(dialog, "visible", false)
        }

        function toast() {
            return child("messagePopup")
        }

        function test_stockOutBooksAndRefusesRowByRow() {
            setStock("苹果", 5)
            setStock("牛肉", 1)
            make(["苹果", "牛肉"])
            typeWeight(0, "2.")
            typeWeight(1, "5")
            compare(ticket.detailModel.get(0).weight, "2.00")
            const logsBefore = logCount()
            const dialog = child("batchOutDialog")
            compare(dialog.title, "确认操作")
            compare(dialog.message, "请确定将所有商品批量出库？")
            confirmBatch("btnOut", "batchOutDialog")

            compare(stockOf("苹果"), 3)
            compare(stockOf("牛肉"), 1, "the refused row leaves its stock")
            compare(logCount(), logsBefore + 1)
            const log = newestLogs(1)[0]
            compare([log.Name, log.Type, log.Weight, log.Unit, log.UnitPrice, log.TotalAmount],
                    ["苹果", "出库", 2, "斤", 8, 16])
            compare(changedSpy.count, 1)
            tryCompare(toast(), "visible", true)
            compare(toast().messageText, "已出库 1 条，1 条未出库：库存不足，无法完成出库")
            compare(toast().type, "warning")
            const toastText = findChild(toast().contentItem, "toastText")
            verify(toastText.implicitWidth <= toastText.width, "the reason is not cut off")
            compare(messageLog.texts("debug"), ["subInventory failed: 库存不足，无法完成出库"])
            compare(names(), ["牛肉"], "the booked row leaves, the refused row stays")
            compare(ticket.detailModel.get(0).weight, "5.00")
            verify(!ticket._submitting)

            // A second confirmation cannot book the booked row again.
            confirmBatch("btnOut", "batchOutDialog")
            compare(stockOf("苹果"), 3)
            compare(logCount(), logsBefore + 1)
            compare(changedSpy.count, 1)
            compare(toast().messageText, "已出库 0 条，1 条未出库：库存不足，无法完成出库")
        }

        function test_stockInBooksEveryWeighedRow() {
            setStock("苹果", 1)
            setStock("大米", 0)
            make(["苹果", "大米"])
            SettingsStore.setValue("scale/unit", 1)
            display.weightValue = 3
            mouseClick(child("btnWeigh"))
            compare(ticket.detailModel.get(1).weight, "1.50", "3 斤 into a 公斤 row")
            typeWeight(0, "0.25")
            const dialog = child("batchInDialog")
            compare([dialog.title, dialog.message], ["确定操作", "请确定是否将所有条目批量入库？"])
            confirmBatch("btnIn", "batchInDialog")
            compare(stockOf("苹果"), 1.25)
            compare(stockOf("大米"), 1.5)
            const logs = newestLogs(2)
            compare(logs.map(l => [l.Name, l.Type, l.Weight, l.TotalAmount]).sort(),
                    [["大米", "入库", 1.5, 6.75], ["苹果", "入库", 0.25, 2]])
            compare(changedSpy.count, 1, "one signal for the whole batch")
            compare(toast().messageText, "已入库 2 条")
            compare(toast().type, "success")
        }

        function test_negativeWeightIsNeverBooked() {
            setStock("苹果", 4)
            setStock("大米", 2)
            make(["苹果", "大米", "牛肉"])
            ticket.addInventoryItem({ productName: "无编号", unitType: "公斤", unitPrice: "1" })
            tryCompare(ticket, "selectedIndex", 3)
            // A tare left on the scale: the display reads below zero.
            display.weightValue = -0.5
            mouseClick(rowItem(0), 30, 22)
            mouseClick(child("btnWeigh"))
            compare(ticket.detailModel.get(0).weight, "-1.00")
            display.weightValue = 0
            mouseClick(rowItem(1), 30, 22)
            mouseClick(child("btnWeigh"))
            compare(ticket.detailModel.get(1).weight, "0.00")
            typeWeight(3, "1")
            const logsBefore = logCount()
            for (const batch of [["btnIn", "batchInDialog", "入库"], ["btnOut", "batchOutDialog", "出库"]]) {
                if (names().indexOf("大米") < 0) {
                    // The zero row was booked and left: weigh it in again.
                    pick("大米")
                    tryCompare(ticket, "selectedIndex", 3)
                    mouseClick(child("btnWeigh"))
                    compare(ticket.detailModel.get(3).weight, "0.00")
                }
                messageLog.clear()
                confirmBatch(batch[0], batch[1])
                compare(toast().messageText, "已" + batch[2] + " 1 条，1 条未" + batch[2] + "：重量为负，无法" + batch[2])
                compare(toast().type, "warning")
                compare(messageLog.texts("debug"), [], "the database is not asked")
                compare(names(), ["苹果", "牛肉", "无编号"], "refused and skipped rows stay")
            }
            compare(stockOf("苹果"), 4)
            compare(stockOf("大米"), 2)
            compare(logCount(), logsBefore + 2, "zero is booked, in and out")
            const zero = newestLogs(2)
            compare(zero.map(l => [l.Name, l.Weight]), [["大米", 0], ["大米", 0]])
            compare(changedSpy.count, 2)
        }

        function test_batchWithNothingBookedSignalsNothing() {
            make(["无库存", "牛肉"])
            typeWeight(0, "2")
            confirmBatch("btnIn", "batchInDialog")
            compare(changedSpy.count, 0)
            compare(toast().messageText, "已入库 0 条，1 条未入库：库存记录不存在")
            compare(toast().type, "error")
            compare(messageLog.texts("debug"), ["addInventory failed: 库存记录不存在"])
            compare(stockOf("无库存"), undefined, "no stock row is made")

            ticket.deleteItem(0)
            confirmBatch("btnOut", "batchOutDialog")
            compare(changedSpy.count, 0)
            compare(toast().messageText, "没有已称重的条目，未出库")
        }

        function test_cancelBooksNothing() {
            setStock("苹果", 2)
            make(["苹果"])
            typeWeight(0, "1")
            const dialog = child("batchInDialog")
            mouseClick(child("btnIn"))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "cancelButton"))
            tryCompare(dialog, "visible", false)
            compare(stockOf("苹果"), 2)
            compare(changedSpy.count, 0)
        }

        function test_operatorPace_data() {
            return [
                { tag: "stock-in", button: "btnIn", dialog: "batchInDialog", stock: 7 },
                { tag: "stock-out", button: "btnOut", dialog: "batchOutDialog", stock: 3 }
            ]
        }

        // 2 typed on the keypad, the batch button tapped while the keypad is
        // still open, then "确定" tapped twice while the dialog opens and
        // closes, each tap right after the last: the typed quantity is
        // booked once, and the booked row leaves the ticket.
        function test_operatorPace(row) {
            setStock("苹果", 5)
            make(["苹果"])
            const keypad = child("weightKeypad")
            mouseClick(child("weightField", rowItem(0)))
            mouseClick(findChild(keypad.contentItem, "key_2"))
            const logsBefore = logCount()
            const dialog = child(row.dialog)
            mouseClick(child(row.button))
            verify(dialog.visible)
            const confirm = findChild(dialog.footer, "confirmButton")
            mouseClick(confirm)
            mouseClick(confirm)
            compare(stockOf("苹果"), row.stock)
            compare(logCount(), logsBefore + 1)
            compare(newestLogs(1)[0].Weight, 2)
            compare(names(), [])
            compare(changedSpy.count, 1)
            tryCompare(dialog, "visible", false)
            compare(stockOf("苹果"), row.stock)
        }

        function test_createInventoryKeepsAnExistingQuantity() {
            setStock("牛肉", 7.5)
            verify(LocalDatabase.createInventory(ids["牛肉"], 0))
            compare(stockOf("牛肉"), 7.5)
        }
    }
}
