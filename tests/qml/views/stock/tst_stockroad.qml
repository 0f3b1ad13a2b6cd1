import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// Stock booked from the scale and the keypad in the running home page: the
// scripted scale on a pty feeds the home page, the stock work area weighs and
// books a ticket into the database file, and the log work area shows the
// booked rows beside a printed weighing by time range.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: homeComponent
        Home { anchors.fill: parent }
    }

    Component {
        id: scaleComponent
        ScriptedScale {}
    }

    TestCase {
        name: "StockRoad"
        when: windowShown

        property var home: null
        property var scale: null
        property var ids: ({})

        function initTestCase() {
            for (const p of [["苹果", "斤", 8, 5], ["牛肉", "公斤", 60, 1]]) {
                verify(LocalDatabase.createProduct(p[0], 0, p[1], p[2]), LocalDatabase.lastError)
                ids[p[0]] = LocalDatabase.getProductList(p[0]).Data[0].Id
                verify(LocalDatabase.createInventory(ids[p[0]], p[3]), LocalDatabase.lastError)
            }
            SettingsStore.setValue("scale/unit", 0)
        }

        function child(name, parentItem) {
            const item = findChild(parentItem || home, name)
            verify(item, name)
            return item
        }

        function area() {
            return child("scenarioView").item
        }

        function choose(button, entry) {
            mouseClick(child(button))
            if (!entry)
                return
            const item = child(entry)
            tryVerify(function() { return item.visible && item.width > 0 })
            mouseClick(item)
        }

        function reading(state) {
            verify(scale.setState(state))
            verify(scale.emitReading().length > 0)
        }

        function stockOf(name) {
            const rows = LocalDatabase.getInventoryList(name).Data.filter(r => r.ProductName === name)
            return Number(rows[0].Quantity)
        }

        function cardOf(list, name) {
            findChild(list, "cardFlow").forceLayout()
            for (let i = 0; i < list.inventoryModel.count; ++i) {
                if (list.inventoryModel.get(i).name === name)
                    return child("inventoryCard" + i, list)
            }
            fail("no card " + name)
        }

        function test_bookFromTheScaleAndTheKeypadThenReadTheLog() {
            scale = createTemporaryObject(scaleComponent, root)
            verify(scale.start(), scale.lastError)
            SettingsStore.setValue("serial/portName", scale.portPath)
            home = createTemporaryObject(homeComponent, root)
            verify(home)
            const link = child("serialPortManager")
            tryCompare(link, "isConnected", true)

            choose("productManageButton", "productInventoryItem")
            tryCompare(home, "_scenarioKey", "inventory")
            const stock = area()
            compare(stock.objectName, "stock")
            const display = child("weightDisplay", stock)
            const ticket = child("inventoryDetailList", stock)
            const list = child("inventoryList", stock)
            const toast = child("messagePopup", ticket)
            waitForRendering(stock)

            // 1.25 kg on the scale, stable: the badge and the weight follow.
            reading({ format: 1, gross: 1.25, stable: true, overload: false, decimals: 3 })
            tryCompare(display, "displayWeight", 1.25)
            compare(child("statusBadgeText", display).text, "稳定")

            // 苹果 is sold by the 斤: 1.25 kg weighs in as 2.50, then 0.5 kg more.
            mouseClick(cardOf(list, "苹果"))
            tryCompare(ticket, "selectedIndex", 0)
            // The action bar appears with the first row; the next frame lays it out.
            waitForRendering(ticket)
            mouseClick(child("btnWeigh", ticket))
            compare([ticket.detailModel.get(0).weight, ticket.detailModel.get(0).total], ["2.50", "20.00"])
            reading({ format: 1, gross: 0.5, stable: false, overload: false, decimals: 3 })
            tryCompare(display, "displayWeight", 0.5)
            mouseClick(child("btnAccumulate", ticket))
            compare([ticket.detailModel.get(0).weight, ticket.detailModel.get(0).total], ["3.50", "28.00"])

            // An overloaded scale gives nothing to the row.
            reading({ format: 1, gross: 9.9, stable: false, overload: true, decimals: 3 })
            tryCompare(child("statusBadgeText", display), "text", "超载")
            mouseClick(child("btnAccumulate", ticket))
            compare(toast.messageText, "称重传感器超载，无法累加")
            compare(ticket.detailModel.get(0).weight, "3.50")

            // 牛肉 typed on the keypad: 2 kg, more than the 1 kg in stock.
            mouseClick(cardOf(list, "牛肉"))
            tryCompare(ticket, "selectedIndex", 1)
            const keypad = child("weightKeypad", ticket)
            ticket.listView.forceLayout()
            mouseClick(child("weightField", ticket.listView.itemAtIndex(1)))
            tryCompare(keypad, "opened", true)
            mouseClick(findChild(keypad.contentItem, "key_2"))
            keyClick(Qt.Key_Escape)
            tryCompare(keypad, "visible", false)
            compare(ticket.detailModel.get(1).weight, "2.00")

            const dialog = child("batchOutDialog", ticket)
            mouseClick(child("btnOut", ticket))
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(dialog, "visible", false)
            compare(toast.messageText, "已出库 1 条，1 条未出库：库存不足，无法完成出库")
            compare(stockOf("苹果"), 1.5)
            compare(stockOf("牛肉"), 1)
            compare(findChild(cardOf(list, "苹果"), "cardQuantity").text, "1.5斤", "the cards were reloaded")
            compare(ticket.detailModel.count, 1, "the booked row left the ticket")
            compare(ticket.detailModel.get(0).name, "牛肉")

            // A tare taken on the stock page's display reaches the scale; a
            // lighter load then reads below zero and is never booked.
            reading({ format: 1, gross: 1.0, stable: true, overload: false, decimals: 3 })
            tryCompare(display, "displayWeight", 1.0)
            const sent = scale.commands().length
            mouseClick(child("tareButton", display))
            tryVerify(function() { return scale.commands().length > sent })
            reading({ format: 1, gross: 0.4, stable: true, overload: false, decimals: 3 })
            tryCompare(display, "displayWeight", -0.6)
            mouseClick(cardOf(list, "苹果"))
            tryCompare(ticket, "selectedIndex", 1)
            mouseClick(child("btnWeigh", ticket))
            compare(ticket.detailModel.get(1).weight, "-1.20")
            const inDialog = child("batchInDialog", ticket)
            mouseClick(child("btnIn", ticket))
            tryCompare(inDialog, "opened", true)
            mouseClick(findChild(inDialog.footer, "confirmButton"))
            tryCompare(inDialog, "visible", false)
            compare(toast.messageText, "已入库 1 条，1 条未入库：重量为负，无法入库")
            compare(stockOf("苹果"), 1.5)
            compare(stockOf("牛肉"), 3)

            // With the scale gone, nothing is weighed.
            scale.vanish()
            tryCompare(link, "isConnected", false, 5000)
            mouseClick(child("btnWeigh", ticket))
            compare(toast.messageText, "称重传感器未连接，无法称重")
            compare(ticket.detailModel.count, 1, "the refused row stayed")
            compare(ticket.detailModel.get(0).weight, "-1.20")

            // A printed weighing of today and one of long ago beside the booking.
            const now = new Date()
            const stamp = LogViewRules.formatDateTime(new Date(now.getTime() - 1000))
            verify(LocalDatabase.appendLogEntry("西红柿", 1.2, "斤", 4, 4.8, "称重", stamp))
            verify(LocalDatabase.appendLogEntry("旧货", 1, "斤", 1, 1, "称重", "2020-01-01 08:00:00"))

            mouseClick(child("dataStatsButton"))
            tryCompare(home, "_scenarioKey", "logs")
            const logs = area()
            compare(logs.objectName, "logs")
            compare(logs.activePreset, "today")
            const rows = []
            for (let i = 0; i < logs.logModel.count; ++i) {
                const r = logs.logModel.get(i)
                rows.push([r.name, r.type, r.weight, r.totalAmount])
            }
            compare(rows.sort(), [["牛肉", "入库", "2.00", "120.00"], ["苹果", "出库", "3.50", "28.00"],
                                  ["西红柿", "称重", "1.20", "4.80"]])
            compare(child("countLabel", logs).text, "共 3 条")

            const presets = findChild(logs, "presetRepeater")
            mouseClick(presets.itemAt(3))
            compare(logs.activePreset, "all")
            compare(logs.totalCount, 4)
        }
    }
}
