import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The header bar: its buttons, its two menus and the close button, driven by
// mouse and keys.
Item {
    id: root
    width: 1280
    height: 400

    property var emitted: []

    Header {
        id: header
        width: parent.width

        onDataStatsRequested: root._note("dataStatsRequested")
        onHomeRequested: root._note("homeRequested")
        onProductEntryRequested: root._note("productEntryRequested")
        onProductInventoryRequested: root._note("productInventoryRequested")
        onDemoDataRequested: root._note("demoDataRequested")
        onWeighSensorRequested: root._note("weighSensorRequested")
        onPrinterRequested: root._note("printerRequested")
        onSystemSettingsRequested: root._note("systemSettingsRequested")
        onCloseRequested: root._note("closeRequested")
    }

    // Each signal with what held when it came: whether a menu was still open
    // and how many exit requests had been made.
    function _note(signalName) {
        emitted = emitted.concat([{
            signal: signalName,
            menuOpen: productMenu().opened || systemMenu().opened,
            exitRequests: AppExit.requestCount
        }])
    }

    function child(name) { return testCase.findChild(header, name) }
    function productMenu() { return child("productManageMenu") }
    function systemMenu() { return child("systemManageMenu") }

    TestCase {
        id: testCase
        name: "Header"
        when: windowShown

        function init() {
            productMenu().close()
            systemMenu().close()
            tryCompare(productMenu(), "visible", false)
            tryCompare(systemMenu(), "visible", false)
            root.emitted = []
            AppExit.reset()
        }

        function signalsEmitted() {
            return root.emitted.map(function(e) { return e.signal })
        }

        function openMenu(buttonName, menu) {
            mouseClick(child(buttonName))
            tryCompare(menu, "opened", true)
        }

        function test_bar_geometry() {
            compare(header.height, 56)
            const group = child("buttonGroup")
            compare(group.height, 40)
            compare(group.radius, 20)
            const right = group.mapToItem(header, group.width, 0).x
            compare(right, header.width - 10)
            compare(child("closeButton").width, 36)
            const home = child("homeButton")
            compare(home.height, 36)
            compare(home.width, home.contentItem.implicitWidth + 28)
        }

        function test_textButtons_emitTheirSignal_data() {
            return [
                { tag: "主页", button: "homeButton", signal: "homeRequested" },
                { tag: "数据统计", button: "dataStatsButton", signal: "dataStatsRequested" }
            ]
        }

        function test_textButtons_emitTheirSignal(data) {
            compare(child(data.button).text, data.tag)
            mouseClick(child(data.button))
            compare(signalsEmitted(), [data.signal])
        }

        function test_menuEntry_closesTheMenuBeforeItsSignal_data() {
            return [
                { tag: "录入商品", button: "productManageButton", menu: "productManageMenu",
                  entry: "productEntryItem", signal: "productEntryRequested" },
                { tag: "商品库存", button: "productManageButton", menu: "productManageMenu",
                  entry: "productInventoryItem", signal: "productInventoryRequested" },
                { tag: "同步数据", button: "productManageButton", menu: "productManageMenu",
                  entry: "demoDataItem", signal: "demoDataRequested" },
                { tag: "电子称", button: "systemManageButton", menu: "systemManageMenu",
                  entry: "weighSensorItem", signal: "weighSensorRequested" },
                { tag: "打印机", button: "systemManageButton", menu: "systemManageMenu",
                  entry: "printerItem", signal: "printerRequested" },
                { tag: "系统设置", button: "systemManageButton", menu: "systemManageMenu",
                  entry: "systemSettingsItem", signal: "systemSettingsRequested" }
            ]
        }

        function test_menuEntry_closesTheMenuBeforeItsSignal(data) {
            const menu = child(data.menu)
            openMenu(data.button, menu)
            compare(signalsEmitted(), [], "opening a menu emits nothing")
            const entry = child(data.entry)
            compare(entry.text, data.tag)
            mouseClick(entry)
            compare(signalsEmitted(), [data.signal])
            compare(root.emitted[0].menuOpen, false)
            tryCompare(menu, "visible", false)
        }

        function test_menu_opensUnderItsButton_data() {
            return [
                { tag: "商品管理", button: "productManageButton", menu: "productManageMenu" },
                { tag: "系统管理", button: "systemManageButton", menu: "systemManageMenu" }
            ]
        }

        function test_menu_opensUnderItsButton(data) {
            const button = child(data.button)
            compare(button.text, data.tag)
            const menu = child(data.menu)
            openMenu(data.button, menu)
            const corner = button.mapToItem(menu.parent, 0, button.height)
            compare(menu.x, corner.x)
            compare(menu.y, corner.y + 8)
            compare(menu.width, 140)
            verify(!menu.modal && !menu.dim)
            verify(menu.activeFocus || menu.contentItem.activeFocus || menu.popupItem.activeFocus,
                   "an open menu takes the focus")
        }

        function test_openMenu_closesWithoutSignal_data() {
            return [
                { tag: "its button", how: "button" },
                { tag: "Escape", how: "escape" },
                { tag: "press outside", how: "outside" }
            ]
        }

        function test_openMenu_closesWithoutSignal(data) {
            const menu = productMenu()
            openMenu("productManageButton", menu)
            if (data.how === "button")
                mouseClick(child("productManageButton"))
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 100, 300)
            tryCompare(menu, "opened", false)
            tryCompare(menu, "visible", false)
            compare(signalsEmitted(), [])
            // The next click on the button opens it again.
            openMenu("productManageButton", menu)
        }

        function test_otherMenuButton_switchesMenus() {
            openMenu("productManageButton", productMenu())
            openMenu("systemManageButton", systemMenu())
            tryCompare(productMenu(), "opened", false)
        }

        function test_closeButton_emitsThenEndsTheRunWithZero() {
            mouseClick(child("closeButton"))
            compare(signalsEmitted(), ["closeRequested"])
            compare(root.emitted[0].exitRequests, 0, "the signal comes before the exit request")
            compare(AppExit.requestCount, 1)
            compare(AppExit.lastCode, 0)
        }

        function test_closeButton_picturesFollowThePointer() {
            const button = child("closeButton")
            const picture = button.contentItem.children[0]
            verify(String(picture.source).endsWith("image/btn_close_normal.png"), picture.source)
            compare(picture.status, Image.Ready)
            mouseMove(button, 18, 18)
            tryVerify(function() { return String(picture.source).endsWith("image/btn_close_hovered.png") })
            mousePress(button, 18, 18)
            verify(String(picture.source).endsWith("image/btn_close_pushed.png"), picture.source)
            mouseRelease(button, 18, 18)
            tryCompare(picture, "status", Image.Ready)
        }

        function test_barOutsideAWindow_parentsMenusToItself() {
            const component = Qt.createComponent("qrc:/qt/qml/Tarvos/views/components/Header.qml")
            const lone = component.createObject(null, { width: 800 })
            verify(lone, component.errorString())
            compare(lone.popupParent, lone)
            compare(findChild(lone, "productManageMenu").parent, lone)
            compare(findChild(lone, "systemManageMenu").parent, lone)
            // Placing needs no window (a pop-up outside one is never shown).
            lone.updateProductManageMenuPosition()
            lone.updateSystemManageMenuPosition()
            lone.destroy()
        }
    }
}
