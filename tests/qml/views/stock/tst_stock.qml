import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos

// The stock page: its layout, the status badge and tare button of its weight
// display, a pressed card landing on the ticket, and a booking reloading the
// cards, on a real database.
Item {
    id: root
    width: 1280
    height: 660

    Component {
        id: stockComponent
        Stock {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Stock"
        when: windowShown

        property var stock: null

        function initTestCase() {
            verify(LocalDatabase.createProduct("苹果", 0, "斤", 8, "", "", 0, "", "pg pingguo"))
            verify(LocalDatabase.createProduct("牛肉", 0, "公斤", 60, "", "", 0, "", "nr niurou"))
            for (const name of ["苹果", "牛肉"])
                verify(LocalDatabase.createInventory(LocalDatabase.getProductList(name).Data[0].Id, 4))
        }

        function cleanup() {
            root.width = 1280
        }

        function make() {
            stock = createTemporaryObject(stockComponent, root)
            verify(stock)
            findChild(stock, "cardFlow").forceLayout()
            return stock
        }

        function child(name, parentItem) {
            const item = findChild(parentItem || stock, name)
            verify(item, name)
            return item
        }

        function cardOf(name) {
            const list = child("inventoryList")
            for (let i = 0; i < list.inventoryModel.count; ++i) {
                if (list.inventoryModel.get(i).name === name)
                    return child("inventoryCard" + i)
            }
            fail("no card " + name)
        }

        function test_badge_data() {
            return [
                { tag: "defaults: unstable", text: "不稳定", color: "#F39C12" },
                { tag: "fault beats overload", status: "F", overload: true, stable: true, text: "异常", color: "#9AA0A6" },
                { tag: "lower-case f is no fault", status: "f", overload: true, text: "超载", color: "#E53935" },
                { tag: "overload without stability", overload: true, supported: false, text: "超载", color: "#E53935" },
                { tag: "no stability reported, stable", supported: false, stable: true, text: "稳定", color: "#9AA0A6" },
                { tag: "no stability reported, unstable", supported: false, stable: false, text: "稳定", color: "#9AA0A6" },
                { tag: "stable", status: "S", stable: true, text: "稳定", color: "#2ECC71" },
                { tag: "unstable", status: "U", stable: false, text: "不稳定", color: "#F39C12" }
            ]
        }

        function test_badge(data) {
            make()
            if (data.status !== undefined)
                stock.scaleStatusCode = data.status
            if (data.overload !== undefined)
                stock.scaleOverload = data.overload
            if (data.supported !== undefined)
                stock.scaleStableSupported = data.supported
            if (data.stable !== undefined)
                stock.scaleStable = data.stable
            const display = child("weightDisplay")
            verify(display.stable)
            compare(display.stableText, data.text)
            compare(display.badgeColor, Qt.color(data.color))
            const badge = child("statusBadge", display)
            verify(badge.visible)
            compare(badge.color, Qt.color(data.color))
            compare(child("statusBadgeText", display).text, data.text)
            compare(display.tareButtonColor, Qt.color("#F39C12"))
        }

        function test_weightFollowsTheInputs() {
            make()
            stock.scaleFractionDigits = 2
            stock.scaleWeight = 1.5
            const display = child("weightDisplay")
            compare(display.displayWeight, 1.5)
            compare(display.fractionDigits, 2)
            compare(display.serialPort, null)
        }

        // At the window's width the row is narrower than both preferred widths
        // together and both sides give way; wider, the left column stops at
        // 520 and the stock list takes the rest.
        function test_layout_data() {
            return [ { tag: "work area of the window", width: 1280 }, { tag: "wider", width: 1600 } ]
        }

        function test_layout(data) {
            root.width = data.width
            make()
            const display = child("weightDisplay")
            const ticket = child("inventoryDetailList")
            const list = child("inventoryList")
            const column = display.parent
            tryCompare(list, "width", data.width - column.width - 8 - 20)
            compare(display.height, 170)
            compare(display.width, column.width - 20, "as wide as the left column less its margins")
            compare(ticket.width, column.width - 20)
            compare(ticket.y, display.y + display.height + 10 + 8 + 10)
            compare(ticket.y + ticket.height + 10, root.height)
            compare(list.x, column.width + 8 + 10)
            compare(list.y, 10)
            compare(list.height, root.height - 20)
            verify(column.width <= 520)
            if (data.width >= 520 + 8 + 820 + 20)
                compare(column.width, 520)
            else
                verify(list.width < 820 && column.width < 520, "both give way")
        }

        function test_pickedCardsLandOnTheTicketAndBookingsReload() {
            make()
            const ticket = child("inventoryDetailList")
            const apple = cardOf("苹果")
            mouseClick(apple)
            mouseClick(apple)
            mouseClick(cardOf("牛肉"))
            compare(ticket.detailModel.count, 2, "a card pressed twice gives one row")
            compare(ticket.detailModel.get(0).name, "苹果")
            compare(ticket.detailModel.get(0).price, "8")
            tryCompare(ticket, "selectedIndex", 1)

            // A batch in which every row is refused does not reload the cards.
            ticket.detailModel.setProperty(0, "weight", "9.00")
            ticket.detailModel.setProperty(0, "total", "72.00")
            ticket.submitOutInventoryAll()
            compare(child("inventoryList").selectedRowId, cardOf("牛肉").rowId, "no reload: the highlight stays")

            ticket.detailModel.setProperty(0, "weight", "1.50")
            ticket.submitOutInventoryAll()
            compare(child("inventoryList").selectedRowId, -1, "reloaded")
            findChild(stock, "cardFlow").forceLayout()
            compare(findChild(cardOf("苹果"), "cardQuantity").text, "2.5斤")
        }

        function test_withoutAConnectedScaleWeighingIsRefused() {
            make()
            mouseClick(cardOf("牛肉"))
            const ticket = child("inventoryDetailList")
            tryCompare(ticket, "selectedIndex", 0)
            verify(!ticket.scaleConnected)
            mouseClick(child("btnWeigh"))
            compare(child("messagePopup", ticket).messageText, "称重传感器未连接，无法称重")
            compare(ticket.detailModel.get(0).weight, "")
        }
    }
}
