import QtQuick
import QtTest
import Tarvos

// Pictures of the stock and log screens with seeded data, for people to look
// at; saved into the working folder (the build's screenshots folder). Nothing
// compares their pixels. The screens get the work area's size: the window
// less the header.
Rectangle {
    id: window
    width: 1280
    height: 720
    color: "white"

    Component {
        id: logsComponent
        Logs {
            width: window.width
            height: window.height - 60
        }
    }

    Component {
        id: stockListComponent
        InventoryList {
            x: 440
            width: 820
            height: window.height - 60
        }
    }

    Component {
        id: stockPageComponent
        Stock {
            width: window.width
            height: window.height - 66
            scaleWeight: 1.25
            scaleFractionDigits: 3
            scaleStatusCode: "ST"
            scaleStable: true
        }
    }

    TestCase {
        name: "StockAndLogScreens"
        when: windowShown

        // The grab lays out and draws the window itself; a screen that is
        // already drawn and still gives no new frame.
        function shoot(item, fileName) {
            const image = grabImage(item)
            image.save(fileName)
        }

        function test_logs() {
            const entries = [
                ["苹果", 1.5, "斤", 6.8, 10.2, "称重", "2024-03-01 08:01:12"],
                ["香蕉", 2.35, "公斤", 5.5, 12.93, "入库", "2024-03-01 08:15:40"],
                ["<b>鲈鱼</b>", 0.125, "斤", 38, 4.75, "出库", "2024-03-01 08:42:03"],
                ["西红柿", 3, "斤", 4.2, 12.6, "称重", "2024-03-01 09:00:59"],
                ["五花肉（精选）特别长的商品名称用来看省略号", 1.25, "公斤", 32, 40, "称重", "2024-03-01 09:03:00"]
            ]
            for (const e of entries)
                verify(LocalDatabase.appendLogEntry(e[0], e[1], e[2], e[3], e[4], e[5], e[6]))
            const logs = createTemporaryObject(logsComponent, window, {
                clock: function() { return new Date(2024, 2, 1, 9, 5, 7) }
            })
            verify(logs)
            const list = findChild(logs, "logList")
            list.forceLayout()
            mouseClick(list.itemAtIndex(1))
            shoot(logs, "logs-today.png")
            logs.applyPreset("yesterday")
            shoot(logs, "logs-empty.png")
        }

        function addStock(name, unit, price, quantity, pinyin) {
            verify(LocalDatabase.createProduct(name, 0, unit, price, "", "", 0, "", pinyin), LocalDatabase.lastError)
            const id = LocalDatabase.getProductList(name).Data[0].Id
            if (quantity !== undefined)
                verify(LocalDatabase.createInventory(id, quantity), LocalDatabase.lastError)
        }

        function test_stockList() {
            addStock("苹果", "斤", 6.8, 25.5, "pg pingguo")
            addStock("香蕉", "公斤", 5.5, 12, "xj xiangjiao")
            addStock("<b>鲈鱼</b>", "斤", 38, 0, "ly luyu")
            addStock("五花肉（精选）特别长的商品名称", "公斤", 32, 3.75, "whr")
            addStock("西红柿", "斤", 4.2, 100, "xhs")
            addStock("葡萄", "斤", 8)
            const list = createTemporaryObject(stockListComponent, window)
            verify(list)
            verify(waitForRendering(list))
            mouseClick(findChild(list, "inventoryCard1"))
            shoot(list, "stock-list.png")
            const drawer = findChild(list, "createDrawer")
            mouseClick(findChild(list, "createBtn"))
            tryCompare(drawer, "opened", true)
            shoot(window, "stock-list-drawer.png")
            drawer.close()
            tryCompare(drawer, "visible", false)
        }

        function test_stockPage() {
            addStock("草莓", "斤", 18, 6, "cm caomei")
            addStock("土豆", "公斤", 3.2, 40, "td tudou")
            addStock("<i>带标记</i>的名称", "件", 2, 10, "dbj")
            const page = createTemporaryObject(stockPageComponent, window)
            verify(page)
            verify(waitForRendering(page))
            const list = findChild(page, "inventoryList")
            const ticket = findChild(page, "inventoryDetailList")
            findChild(list, "cardFlow").forceLayout()
            const names = ["草莓", "土豆", "<i>带标记</i>的名称"]
            for (let i = 0; i < list.inventoryModel.count; ++i) {
                if (names.indexOf(list.inventoryModel.get(i).name) >= 0)
                    mouseClick(findChild(list, "inventoryCard" + i))
            }
            tryCompare(ticket, "selectedIndex", 2)
            verify(waitForRendering(page))
            // The first row weighed from the display (no port here: the ticket is told
            // the scale is connected), the second typed on the keypad.
            ticket.scaleConnected = true
            ticket.listView.forceLayout()
            mouseClick(ticket.listView.itemAtIndex(0), 30, 22)
            mouseClick(findChild(ticket, "btnWeigh"))
            const keypad = findChild(ticket, "weightKeypad")
            mouseClick(findChild(ticket.listView.itemAtIndex(1), "weightField"))
            tryCompare(keypad, "opened", true)
            for (const key of ["5", "0", "."])
                mouseClick(findChild(keypad.contentItem, "key_" + key))
            shoot(window, "stock-page-keypad.png")
            keyClick(Qt.Key_Escape)
            tryCompare(keypad, "visible", false)
            shoot(page, "stock-page.png")
            // More 土豆 out than there is: the toast tells what was refused.
            const dialog = findChild(ticket, "batchOutDialog")
            mouseClick(findChild(ticket, "btnOut"))
            tryCompare(dialog, "opened", true)
            shoot(window, "stock-page-confirm.png")
            mouseClick(findChild(dialog.footer, "confirmButton"))
            tryCompare(dialog, "visible", false)
            const toast = findChild(ticket, "messagePopup")
            tryCompare(toast, "opened", true)
            compare(toast.messageText, "已出库 1 条，1 条未出库：库存不足，无法完成出库")
            shoot(window, "stock-page-toast.png")
        }
    }
}
