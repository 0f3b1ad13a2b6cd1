import QtQuick
import QtQuick.Controls
import QtTest
import LumiroFixtures
import Tarvos

// The stock movement ticket's rows: picks, weighing and accumulating through
// a real weight display in either unit, the refusals of a scale that cannot
// be read, keypad editing, deleting by swipe, and the look of its cells and
// buttons. Bookings are in tst_stockbooking.qml.
Item {
    id: root
    width: 1280
    height: 720

    WeightDisplay {
        id: display
        x: 10
        y: 10
        width: 500
        height: 170
    }

    Component {
        id: ticketComponent
        InventoryDetailList {
            x: 0
            y: 190
            width: 520
            height: 500
            weightDisplay: display
            scaleConnected: true
        }
    }

    MessageLog {
        id: messageLog
    }

    TestCase {
        name: "InventoryDetailList"
        when: windowShown

        property var ticket: null

        function init() {
            SettingsStore.setValue("scale/unit", 0)
            display.weightValue = 0
            messageLog.clear()
        }

        function make(picks) {
            ticket = createTemporaryObject(ticketComponent, root)
            verify(ticket)
            for (const pick of picks || [])
                ticket.addInventoryItem(pick)
            if (picks && picks.length > 0)
                tryCompare(ticket, "selectedIndex", picks.length - 1)
            return ticket
        }

        function pick(id, name, unit, price) {
            return { productId: id, productName: name, unitType: unit, unitPrice: price }
        }

        function child(name, parentItem) {
            const item = findChild(parentItem || ticket, name)
            verify(item, name)
            return item
        }

        function rowItem(index) {
            const list = child("listView")
            list.forceLayout()
            const item = list.itemAtIndex(index)
            verify(item, "row " + index)
            return item
        }

        function row(index) {
            return ticket.detailModel.get(index)
        }

        function weightField(index) {
            return child("weightField", rowItem(index))
        }

        function keypad() {
            return child("weightKeypad")
        }

        function pressKey(id) {
            mouseClick(findChild(keypad().contentItem, "key_" + id))
        }

        function toast() {
            return child("messagePopup")
        }

        function weighOn(index, displayUnit, displayWeight, button) {
            SettingsStore.setValue("scale/unit", displayUnit === "斤" ? 1 : 0)
            compare(display.displayUnitText, displayUnit)
            display.weightValue = displayWeight
            mouseClick(rowItem(index), 30, 22)
            compare(ticket.selectedIndex, index)
            mouseClick(child(button || "btnWeigh"))
        }

        function test_unitTableThroughTheScale_data() {
            return [
                { tag: "斤 display into a 公斤 row", display: "斤", weight: 1.25, unit: "公斤", price: "10",
                  expected: "0.63", total: "6.25" },
                { tag: "公斤 display into a 斤 row", display: "公斤", weight: 1.25, unit: "斤", price: "8",
                  expected: "2.50", total: "20.00" },
                { tag: "千克 is kilograms", display: "公斤", weight: 1.5, unit: "千克", price: "2",
                  expected: "1.50", total: "3.00" },
                { tag: "kg in capitals and blanks", display: "斤", weight: 3, unit: " KG ", price: "1",
                  expected: "1.50", total: "1.50" },
                { tag: "克 times 1000", display: "公斤", weight: 1.5, unit: "克", price: "0.02",
                  expected: "1500.00", total: "30.00" },
                { tag: "g from 斤", display: "斤", weight: 1, unit: "g", price: "",
                  expected: "500.00", total: "0.00" },
                { tag: "件 counts as kilograms", display: "斤", weight: 1.5, unit: "件", price: "4",
                  expected: "0.75", total: "3.00" },
                { tag: "箱 unchanged from 公斤", display: "公斤", weight: 2.345, unit: "箱", price: "abc",
                  expected: "2.35", total: "0.00" },
                { tag: "empty unit is kilograms", display: "斤", weight: 2, unit: "", price: "3.5",
                  expected: "1.00", total: "3.50" },
                { tag: "zero reads 0.00", display: "公斤", weight: 0, unit: "斤", price: "9",
                  expected: "0.00", total: "0.00" }
            ]
        }

        function test_unitTableThroughTheScale(data) {
            make([pick(1, "商品", data.unit, data.price)])
            weighOn(0, data.display, data.weight)
            compare(row(0).weight, data.expected)
            compare(row(0).total, data.total)
            compare(row(0).price, data.price, "the price is kept as picked")
            compare(child("weightField", rowItem(0)).text, data.expected)
        }

        function test_accumulateAddsTheConvertedReading() {
            make([pick(1, "牛肉", "斤", "20")])
            weighOn(0, "公斤", 0.75, "btnAccumulate")
            compare(row(0).weight, "1.50", "an empty weight counts as 0")
            weighOn(0, "斤", 1.5, "btnAccumulate")
            compare(row(0).weight, "3.00")
            compare(row(0).total, "60.00")
            weighOn(0, "斤", 0.25, "btnWeigh")
            compare(row(0).weight, "0.25", "称重 replaces")
        }

        function test_unreadableScaleIsRefused_data() {
            return [
                { tag: "disconnected", connected: false, status: "", overload: false, button: "btnWeigh",
                  text: "称重传感器未连接，无法称重" },
                { tag: "fault", connected: true, status: "F", overload: true, button: "btnWeigh",
                  text: "称重传感器异常，无法称重" },
                { tag: "overload", connected: true, status: "", overload: true, button: "btnAccumulate",
                  text: "称重传感器超载，无法累加" }
            ]
        }

        function test_unreadableScaleIsRefused(data) {
            make([pick(1, "牛肉", "公斤", "20")])
            ticket.scaleConnected = data.connected
            ticket.scaleStatusCode = data.status
            ticket.scaleOverload = data.overload
            weighOn(0, "公斤", 2, data.button)
            compare(row(0).weight, "")
            compare(row(0).total, "")
            tryCompare(toast(), "visible", true)
            compare(toast().messageText, data.text)
            compare(toast().type, "warning")
            // An unstable reading is taken.
            ticket.scaleConnected = true
            ticket.scaleStatusCode = ""
            ticket.scaleOverload = false
            mouseClick(child(data.button))
            compare(row(0).weight, "2.00")
        }

        function test_withoutADisplayOnlyWarns() {
            make([pick(1, "牛肉", "公斤", "20")])
            ticket.weightDisplay = null
            mouseClick(child("btnWeigh"))
            mouseClick(child("btnAccumulate"))
            compare(messageLog.texts("warning"), ["[Tarvos] 未绑定 WeightDisplay，无法回填称重值",
                                                  "[Tarvos] 未绑定 WeightDisplay，无法累加称重值"])
            compare(row(0).weight, "")
        }

        function test_picksAddOrSelect() {
            make([pick(7, "<b>苹果</b>", "斤", "12"), pick(8, "香蕉", "公斤", "")])
            compare(ticket.detailModel.count, 2)
            ticket.addInventoryItem(pick(7, "改名", "公斤", "99"))
            compare(ticket.selectedIndex, 0, "the product's row is selected at once")
            compare(ticket.detailModel.count, 2)
            compare(row(0).name, "<b>苹果</b>", "its name, unit and price stay")
            compare(row(0).unit, "斤")
            compare(child("nameText", rowItem(0)).text, "<b>苹果</b>")
            compare(child("nameText", rowItem(0)).textFormat, Text.PlainText)
            ticket.addInventoryItem({ productName: "无编号", unitType: "件" })
            ticket.addInventoryItem({ productName: "无编号", unitType: "件" })
            compare(ticket.detailModel.count, 4, "picks without a product id add a row each")
            tryCompare(ticket, "selectedIndex", 3)
            ticket.addInventoryItem(undefined)
            compare(ticket.detailModel.count, 4)
            ticket.addInventoryItem({ productId: 9, ProductName: "大写", UnitType: "克", UnitPrice: 0.5 })
            tryCompare(ticket, "selectedIndex", 4)
            compare([row(4).name, row(4).unit, row(4).price, row(4).weight, row(4).total],
                    ["大写", "克", "0.5", "", ""])
            compare(child("listView").currentIndex, 4)
        }

        function test_keypadEditing() {
            make([pick(1, "牛肉", "公斤", "10"), pick(2, "羊肉", "公斤", "20")])
            const field = weightField(0)
            mouseClick(field)
            tryCompare(keypad(), "opened", true)
            compare(ticket._editingIndex, 0)
            compare(ticket.selectedIndex, 0)
            pressKey(".")
            compare(field.text, "0.", "the dot on an empty text")
            pressKey(".")
            compare(field.text, "0.")
            pressKey("backspace")
            pressKey("backspace")
            compare(field.text, "")
            pressKey("1")
            pressKey("2")
            pressKey(".")
            compare(field.text, "12.")
            compare(weightField(1).text, "", "other rows show their weight")
            keyClick(Qt.Key_Escape)
            tryCompare(keypad(), "visible", false)
            compare(row(0).weight, "12.00")
            compare(row(0).total, "120.00")
            compare(field.text, "12.00")

            // A second row's edit; the keypad opens below it.
            mouseClick(weightField(1))
            tryCompare(keypad(), "opened", true)
            for (const key of ["1", "2", ".", "0", "0", "5"])
                pressKey(key)
            compare(weightField(1).text, "12.005")
            // Another row's field commits the first edit; the keypad stays.
            mouseClick(field)
            compare(row(1).weight, "12.01", "12.005 rounds away from zero")
            compare(row(1).total, "240.10")
            compare(ticket._editingIndex, 0)
            compare(ticket.selectedIndex, 0)
            tryCompare(keypad(), "opened", true)
            // Typing goes on after the stored digits.
            compare(field.text, "12.00")
            pressKey("5")
            compare(field.text, "12.005")
            for (let i = 0; i < 6; ++i)
                pressKey("backspace")
            compare(field.text, "", "an emptied cell shows empty")
            compare(row(0).weight, "12.00", "while the stored weight is unchanged")
            mouseClick(findChild(keypad().contentItem, "closeButton"))
            tryCompare(keypad(), "visible", false)
            compare([row(0).weight, row(0).total], ["", ""], "an emptied text clears weight and total")
        }

        // A tap on the weight being edited starts the edit over from the
        // stored weight: the typed text is dropped and nothing is written.
        function test_tapOnTheEditedWeight_startsOver() {
            make([pick(1, "牛肉", "公斤", "10")])
            const field = weightField(0)
            mouseClick(field)
            tryCompare(keypad(), "opened", true)
            pressKey("2")
            mouseClick(field)
            compare([row(0).weight, row(0).total], ["", ""])
            compare(field.text, "")
            compare(ticket._editingIndex, 0)
            tryCompare(keypad(), "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(keypad(), "visible", false)
            compare([row(0).weight, row(0).total], ["", ""], "closed untyped: as it was")

            mouseClick(field)
            tryCompare(keypad(), "opened", true)
            pressKey("4")
            keyClick(Qt.Key_Escape)
            tryCompare(keypad(), "visible", false)
            compare([row(0).weight, row(0).total], ["4.00", "40.00"])
            mouseClick(field)
            tryCompare(keypad(), "opened", true)
            pressKey("5")
            compare(field.text, "4.005")
            mouseClick(field)
            compare(field.text, "4.00", "the stored weight is the start again")
            compare([row(0).weight, row(0).total], ["4.00", "40.00"])
            for (const key of ["backspace", "backspace", "backspace", "backspace", "7"])
                pressKey(key)
            keyClick(Qt.Key_Escape)
            tryCompare(keypad(), "visible", false)
            compare([row(0).weight, row(0).total], ["7.00", "70.00"])
        }

        function test_deletingRowsKeepsEditAndSelection() {
            make([pick(1, "甲", "公斤", "1"), pick(2, "乙", "公斤", "1"), pick(3, "丙", "公斤", "1")])
            mouseClick(weightField(2))
            tryCompare(keypad(), "opened", true)
            pressKey("4")
            ticket.deleteItem(0)
            compare(ticket._editingIndex, 1)
            compare(ticket.selectedIndex, 1)
            compare(ticket._editingText, "4")
            ticket.deleteItem(1)
            tryCompare(keypad(), "visible", false)
            compare(ticket._editingIndex, -1)
            compare(ticket.selectedIndex, -1)
            compare(ticket.detailModel.count, 1)
            compare([row(0).name, row(0).weight], ["乙", ""], "the closing wrote into no row")
            ticket.deleteItem(5)
            compare(ticket.detailModel.count, 1)
        }

        function test_swipeDeletes() {
            make([pick(1, "甲", "公斤", "1"), pick(2, "乙", "公斤", "1")])
            const first = rowItem(0)
            mouseDrag(first, first.width - 20, 22, -160, 0)
            tryCompare(first.swipe, "position", -1)
            compare(ticket._openSwipeIndex, 0)
            compare(ticket.selectedIndex, 0)
            const action = child("deleteSwipeAction", first)
            compare(action.color, Qt.color("#ef4444"))
            compare(action.width, 92)
            mousePress(action)
            compare(action.color, Qt.color("#dc2626"))
            mouseRelease(action)
            compare(ticket.detailModel.count, 1)
            compare(row(0).name, "乙")
            compare(ticket._openSwipeIndex, -1)
            compare(ticket.selectedIndex, -1)
        }

        function test_actionButtonColours() {
            make()
            const bar = child("actionBar")
            verify(!bar.visible, "no rows, no bar")
            compare(bar.height, 0)
            ticket.addInventoryItem(pick(1, "甲", "公斤", "1"))
            verify(bar.visible)
            compare(bar.height, 48)
            // The buttons sit at the bar's right end once the column has laid it out.
            tryCompare(bar, "width", ticket.width - 16)
            ticket.selectedIndex = -1
            const looks = [
                ["btnWeigh", "#dbeafe", "#bfdbfe", "#1e3a8a"],
                ["btnAccumulate", "#dcfce7", "#bbf7d0", "#14532d"]
            ]
            for (const look of looks) {
                const button = child(look[0])
                verify(!button.enabled, look[0])
                compare(button.background.color, Qt.color("#eef2f7"))
                compare(button.background.border.color, Qt.color("#d7dde6"))
                compare(button.contentItem.color, Qt.color("#8a94a6"))
            }
            mouseClick(rowItem(0), 30, 22)
            for (const look of looks) {
                const button = child(look[0])
                verify(button.enabled, look[0])
                compare(button.background.color, Qt.color(look[1]))
                compare(button.background.border.color, Qt.color(look[2]))
                compare(button.background.border.width, 1)
                compare(button.contentItem.color, Qt.color(look[3]))
            }
            // 入库 and 出库 open their confirmation; Escape closes it unanswered.
            const fills = [["btnIn", "#2ecc71", "batchInDialog"], ["btnOut", "#f39c12", "batchOutDialog"],
                           ["btnPrint", "#3b82f6", ""]]
            for (const fill of fills) {
                const button = child(fill[0])
                compare(button.background.color, Qt.color(fill[1]))
                compare(button.contentItem.color, Qt.color("white"))
                compare([button.width, button.height, button.background.radius], [72, 32, 16])
                mousePress(button)
                compare(button.background.color, Qt.darker(fill[1], 1.07), fill[0] + " pressed")
                mouseRelease(button)
                compare(button.background.color, Qt.color(fill[1]))
                if (fill[2] !== "") {
                    const dialog = child(fill[2])
                    tryCompare(dialog, "opened", true)
                    keyClick(Qt.Key_Escape)
                    tryCompare(dialog, "visible", false)
                }
            }
            ticket._submitting = true
            verify(!child("btnIn").enabled)
            compare(child("btnIn").background.color, Qt.color("#2ecc71"), "入库 keeps its look")
            ticket._submitting = false
            const btnPrint = child("btnPrint")
            const before = JSON.stringify([row(0), ticket.selectedIndex])
            mouseClick(btnPrint)
            compare(JSON.stringify([row(0), ticket.selectedIndex]), before, "打印 changes nothing")
            compare(child("btnPrint").x - child("btnOut").x, 72 + 6)
        }
    }
}
