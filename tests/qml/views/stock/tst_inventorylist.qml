import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import LumiroFixtures
import Tarvos

// The stock list on a real database: the first 60 stock rows as cards, the
// letter-keyboard search, a card acting on press, and the creation of stock
// rows from the drawer's product picker.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: listComponent
        InventoryList {
            x: 440
            width: 820
            height: 700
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
        name: "InventoryList"
        when: windowShown

        property var list: null
        property var pickSpy: null

        function productId(name) {
            const rows = LocalDatabase.getProductList(name).Data
            for (const row of rows) {
                if (row.Name === name)
                    return row.Id
            }
            return 0
        }

        function addProduct(name, unit, price, sort, pinyin, stock, image) {
            verify(LocalDatabase.createProduct(name, 0, unit, price, "", "", sort, image || "", pinyin),
                   LocalDatabase.lastError)
            if (stock !== undefined)
                verify(LocalDatabase.createInventory(productId(name), stock), LocalDatabase.lastError)
        }

        function initTestCase() {
            // Any picture will do for a product's image: a file URL, as a
            // file dialog gives it.
            const imagePath = String(Qt.resolvedUrl("../../../../src/qml/image/btn_debug.png"))
            for (let i = 0; i < 62; ++i)
                addProduct("批量" + i, "公斤", 1, 5, "pl piliang", 1)
            addProduct("苹果", "斤", 12, 0, "pg pingguo ping guo", 2.5)
            addProduct("香蕉", "公斤", 12.5, 0, "xj xiangjiao xiang jiao", 3)
            addProduct("<i>鲈鱼</i>", "斤", 38, 0, "ly luyu lu yu", 0, imagePath)
            addProduct("葡萄", "斤", 8, 0, "pt putao pu tao")
            addProduct("芒果", "公斤", 20, 0, "mg mangguo mang guo")
        }

        function init() {
            messageLog.clear()
        }

        function make() {
            list = createTemporaryObject(listComponent, root)
            verify(list)
            pickSpy = createTemporaryObject(spyComponent, root, { target: list, signalName: "inventorySelected" })
            layOut()
            return list
        }

        // Cards are placed when the scene is polished; a press needs them placed.
        function layOut() {
            findChild(list, "cardFlow").forceLayout()
        }

        function child(name) {
            const item = findChild(list, name)
            verify(item, name)
            return item
        }

        function cardNames() {
            const names = []
            for (let i = 0; i < list.inventoryModel.count; ++i)
                names.push(list.inventoryModel.get(i).name)
            return names
        }

        function card(rowId) {
            const item = findChild(list, "inventoryCard" + rowId)
            verify(item, "card " + rowId)
            return item
        }

        function cardOf(name) {
            for (let i = 0; i < list.inventoryModel.count; ++i) {
                if (list.inventoryModel.get(i).name === name)
                    return card(i)
            }
            fail("no card " + name)
        }

        function databaseNames(keyword) {
            return LocalDatabase.getInventoryList(keyword, 0, 60).Data.map(row => row.ProductName)
        }

        function typeOnKeyboard(letters) {
            const keyboardPopup = child("alphaKeyboard")
            mouseClick(child("searchField"))
            tryCompare(keyboardPopup, "opened", true)
            for (const letter of letters)
                mouseClick(findChild(keyboardPopup.contentItem, "key_" + letter))
            return keyboardPopup
        }

        function openDrawer() {
            const drawer = child("createDrawer")
            mouseClick(child("createBtn"))
            tryCompare(drawer, "opened", true)
            return drawer
        }

        function pickInDrawer(name) {
            const grid = findChild(child("createDrawer").contentItem, "productGrid")
            verify(grid, "product grid")
            for (let i = 0; i < grid.count; ++i) {
                grid.positionViewAtIndex(i, GridView.Contain)
                const item = grid.itemAtIndex(i)
                if (item && findChild(item, "cardName").text === name) {
                    mousePress(item)
                    mouseRelease(item)
                    return
                }
            }
            fail("no product " + name + " in the picker")
        }

        function test_firstSixtyInDatabaseOrder() {
            make()
            compare(list.inventoryModel.count, 60)
            verify(LocalDatabase.getInventoryList("", 0, 60).Total > 60)
            compare(cardNames(), databaseNames(""))
            compare(list.selectedRowId, -1)
            for (let i = 0; i < 3; ++i)
                compare(list.inventoryModel.get(i).rowId, i)
        }

        function test_cardTexts() {
            make()
            compare(findChild(cardOf("苹果"), "cardQuantity").text, "2.5斤")
            compare(findChild(cardOf("香蕉"), "cardQuantity").text, "3公斤")
            const fish = cardOf("<i>鲈鱼</i>")
            compare(findChild(fish, "cardQuantity").text, "0斤")
            compare(findChild(fish, "cardName").text, "<i>鲈鱼</i>")
            compare(findChild(fish, "cardName").textFormat, Text.PlainText)
            const image = findChild(fish, "cardImage")
            verify(image.visible)
            verify(String(image.source).startsWith("file:"), image.source)
            tryCompare(image, "status", Image.Ready)
            verify(!findChild(fish, "imagePlaceholder").visible)
            const apple = cardOf("苹果")
            verify(!findChild(apple, "cardImage").visible)
            compare(findChild(apple, "imagePlaceholder").text, "图片")
            compare([apple.width, apple.height, apple.radius], [120, 152, 6])
        }

        function test_pressHighlightsAndHandsOn() {
            make()
            const apple = cardOf("苹果")
            const banana = cardOf("香蕉")
            compare(apple.border.width, 1)
            compare(apple.border.color, list._divider)
            mousePress(apple)
            compare(pickSpy.count, 1, "on the press, before any release")
            compare(list.selectedRowId, apple.rowId)
            compare(apple.border.width, 2)
            compare(apple.border.color, Qt.lighter(list._primary, 1.18))
            compare(pickSpy.signalArguments[0][0],
                    { productId: productId("苹果"), productName: "苹果", unitType: "斤", unitPrice: "12" })
            mouseRelease(apple)

            mouseClick(banana)
            compare(pickSpy.count, 2)
            compare(pickSpy.signalArguments[1][0].unitPrice, "12.5")
            compare(apple.border.width, 1, "the earlier card loses the highlight in the same step")
            compare(banana.border.width, 2)

            mouseClick(banana)
            compare(pickSpy.count, 3, "the selected card hands its product on again")
            compare(list.selectedRowId, banana.rowId)

            list.refresh()
            compare(list.selectedRowId, -1, "a load clears the highlight")
            layOut()
            compare(cardOf("香蕉").border.width, 1)
        }

        function test_letterKeyboardSearch() {
            make()
            const before = cardNames()
            const keyboardPopup = typeOnKeyboard(["P", "G"])
            compare(child("searchField").text, "PG")
            compare(cardNames(), before, "no search while typing")
            mouseClick(findChild(keyboardPopup.contentItem, "key_backspace"))
            compare(child("searchField").text, "P")
            mouseClick(findChild(keyboardPopup.contentItem, "key_G"))
            mouseClick(findChild(keyboardPopup.contentItem, "key_confirm"))
            tryCompare(keyboardPopup, "visible", false)
            compare(cardNames(), ["苹果"])

            // Escape keeps the letters and searches nothing; "查找" does.
            typeOnKeyboard(["X"])
            keyClick(Qt.Key_Escape)
            tryCompare(keyboardPopup, "visible", false)
            compare(child("searchField").text, "PGX")
            compare(cardNames(), ["苹果"])
            mouseClick(child("findBtn"))
            compare(cardNames(), [])
        }

        function test_buttonsAndField() {
            make()
            const find = child("findBtn")
            const create = child("createBtn")
            compare([find.width, find.height, find.background.radius], [96, 36, 18])
            compare([create.width, create.height], [96, 36])
            compare(find.background.color, list._primary)
            compare(create.background.color, Qt.color("#10B981"))
            mousePress(find)
            compare(find.background.color, Qt.darker(list._primary, 1.07))
            mouseRelease(find)
            compare(child("searchField").placeholderText, "输入商品名称/拼音首字母")
            verify(child("searchField").readOnly)
            compare(child("searchField").height, 36)
        }

        function test_drawerCreatesStockRows() {
            make()
            // Made after the picker loaded: it shows only if opening reloads.
            addProduct("樱桃", "斤", 30, 0, "yt yingtao ying tao")
            const drawer = openDrawer()
            compare(drawer.width, Math.min(0.65 * list.width, 720))
            compare(drawer.edge, Qt.RightEdge)
            verify(drawer.modal)
            pickInDrawer("葡萄")
            tryCompare(drawer, "visible", false)
            compare(findChild(cardOf("葡萄"), "cardQuantity").text, "0斤")
            compare(cardNames(), databaseNames(""))

            // A product that already has stock keeps its quantity.
            openDrawer()
            pickInDrawer("苹果")
            tryCompare(drawer, "visible", false)
            compare(findChild(cardOf("苹果"), "cardQuantity").text, "2.5斤")
            compare(cardNames().filter(name => name === "苹果").length, 1)

            openDrawer()
            pickInDrawer("樱桃")
            tryCompare(drawer, "visible", false)
            compare(findChild(cardOf("樱桃"), "cardQuantity").text, "0斤")
        }

        function test_createdCardHiddenBySearchText() {
            make()
            const keyboardPopup = typeOnKeyboard(["P", "G"])
            keyClick(Qt.Key_Escape)
            tryCompare(keyboardPopup, "visible", false)
            mouseClick(child("findBtn"))
            compare(cardNames(), ["苹果"])
            const drawer = openDrawer()
            pickInDrawer("芒果")
            tryCompare(drawer, "visible", false)
            compare(cardNames(), ["苹果"], "the new card does not match PG")
            verify(LocalDatabase.getInventoryList("芒果").Total === 1, "but its stock row exists")
        }

        // Two cards tapped one right after the other: the first makes its
        // stock row and closes the drawer; the second, tapped while it
        // slides out, adds nothing.
        function test_drawerTakesOnePickPerOpening() {
            make()
            addProduct("杨梅", "斤", 20, 0, "ym yangmei yang mei")
            addProduct("荔枝", "斤", 25, 0, "lz lizhi li zhi")
            const drawer = openDrawer()
            pickInDrawer("杨梅")
            pickInDrawer("荔枝")
            tryCompare(drawer, "visible", false)
            compare(databaseNames("杨梅"), ["杨梅"])
            compare(databaseNames("荔枝"), [])

            openDrawer()
            pickInDrawer("荔枝")
            tryCompare(drawer, "visible", false)
            compare(databaseNames("荔枝"), ["荔枝"])
        }

        function test_failedOrEmptyPickKeepsTheDrawerOpen() {
            make()
            const drawer = openDrawer()
            const before = cardNames()
            const picker = child("productPicker")
            picker.itemSelected({ Id: 0, Name: "无" })
            picker.itemSelected({ Name: "无编号" })
            verify(drawer.opened)
            compare(messageLog.texts("debug").filter(t => t.startsWith("createInventory failed:")), [])
            picker.itemSelected({ Id: 987654, Name: "不存在" })
            verify(drawer.opened)
            compare(cardNames(), before)
            const failures = messageLog.texts("debug").filter(t => t.startsWith("createInventory failed: "))
            compare(failures.length, 1)
            compare(failures[0], "createInventory failed: " + LocalDatabase.lastError)
            verify(LocalDatabase.lastError.length > 0)
        }
    }
}
