import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The home page's frame: header, work area and footer, the switches between
// the four work areas, the settings dialogs and the end of the run, driven
// through the header as the operator does.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: homeComponent
        Home { anchors.fill: parent }
    }

    TestCase {
        id: testCase
        name: "HomeWorkAreas"
        when: windowShown

        property var home: null

        function init() {
            AppExit.reset()
            home = createTemporaryObject(homeComponent, root)
            verify(home)
            waitForRendering(home)
        }

        function child(name) { return findChild(home, name) }
        function area() { return child("scenarioView").item }

        // Clicks a header button, or opens its menu and clicks the entry.
        function choose(button, entry) {
            mouseClick(child(button))
            if (!entry)
                return
            const item = child(entry)
            tryVerify(function() { return item.visible && item.width > 0 })
            mouseClick(item)
        }

        function test_layout_headerWorkAreaFooter() {
            const header = child("header")
            const view = child("scenarioView")
            const footer = child("footer")
            compare(header.y, 0)
            compare(header.height, 56)
            compare(header.width, 1280)
            compare(view.y, 61)
            compare(footer.height, 40)
            compare(footer.y, 680)
            compare(view.height, 680 - 5 - 61)
            compare(area().objectName, "weight")
        }

        function test_printService_isHandedOnUnchanged() {
            verify(home.printServiceRef)
            compare(home.printServiceRef, printService)
            compare(child("footer").printServiceRef, printService)
            compare(area().printServiceRef, printService)
            compare(child("printerConfig").printServiceRef, printService)
        }

        function test_headerChoices_switchTheWorkArea_data() {
            return [
                { tag: "数据统计", button: "dataStatsButton", key: "logs", area: "logs" },
                { tag: "录入商品", button: "productManageButton", entry: "productEntryItem",
                  key: "productManage", area: "productManage" },
                { tag: "商品库存", button: "productManageButton", entry: "productInventoryItem",
                  key: "inventory", area: "stock" }
            ]
        }

        function test_headerChoices_switchTheWorkArea(data) {
            choose(data.button, data.entry)
            compare(home._scenarioKey, data.key)
            compare(area().objectName, data.area)
            compare(child("footer").visible, false)
            tryCompare(child("scenarioView"), "height", 720 - 61) // the work area reaches the bottom
            choose("homeButton")
            compare(home._scenarioKey, "weigh")
            compare(area().objectName, "weight")
            compare(child("footer").visible, true)
        }

        function test_homeWhileWeighing_keepsTheArea() {
            const weighing = area()
            choose("homeButton")
            compare(area(), weighing)
            choose("dataStatsButton")
            choose("homeButton")
            verify(area() !== weighing, "coming back shows a new weighing area")
        }

        function test_otherKeys_showTheWeighingAreaWithoutFooter() {
            home._setScenario("")
            home._setScenario(undefined)
            compare(home._scenarioKey, "weigh")
            const weighing = area()
            home._setScenario("somewhere")
            compare(area(), weighing, "the same component is not created again")
            compare(child("footer").visible, false)
        }

        function test_weightState_isBoundIntoTheWorkAreas_data() {
            return [
                { tag: "weighing", button: "homeButton" },
                { tag: "stock", button: "productManageButton", entry: "productInventoryItem" }
            ]
        }

        function test_weightState_isBoundIntoTheWorkAreas(data) {
            choose(data.button, data.entry)
            home._scaleWeight = 1.5
            home._scaleStatusCode = "F"
            home._scaleStable = true
            home._scaleStableSupported = false
            home._scaleOverload = true
            home._scaleFractionDigits = 2
            const a = area()
            compare(a.serialPort, child("serialPortManager"))
            compare(a.scaleWeight, 1.5)
            compare(a.scaleStatusCode, "F")
            compare(a.scaleStable, true)
            compare(a.scaleStableSupported, false)
            compare(a.scaleOverload, true)
            compare(a.scaleFractionDigits, 2)
        }

        // Each press of 同步数据 is one synchronisation; switching to the
        // product page never starts one by itself.
        function test_syncRequests_startOneSynchronisationEach() {
            choose("productManageButton", "demoDataItem")
            compare(home._scenarioKey, "productManage")
            compare(home._demoDataImportRequestId, 1)
            compare(area().demoImportRequestId, 1)
            compare(area()._syncStartCount, 1)

            choose("productManageButton", "demoDataItem")
            compare(home._demoDataImportRequestId, 2)
            compare(area()._syncStartCount, 2)

            choose("homeButton")
            choose("productManageButton", "productEntryItem")
            compare(area().demoImportRequestId, 2)
            compare(area()._syncStartCount, 0, "a new product page starts nothing")

            choose("dataStatsButton")
            choose("productManageButton", "demoDataItem")
            compare(home._demoDataImportRequestId, 3)
            compare(area()._syncStartCount, 1)
        }

        function test_dialogs_openFromTheSystemMenuAndCloseOnBack_data() {
            return [
                { tag: "电子称", entry: "weighSensorItem", dialog: "scaleSensorConfig", width: 980 },
                { tag: "打印机", entry: "printerItem", dialog: "printerConfig", width: 980 },
                { tag: "系统设置", entry: "systemSettingsItem", dialog: "systemConfig", width: 840 }
            ]
        }

        function test_dialogs_openFromTheSystemMenuAndCloseOnBack(data) {
            const dialog = child(data.dialog)
            choose("systemManageButton", data.entry)
            tryCompare(dialog, "opened", true)
            compare(dialog.modal, true)
            compare(dialog.width, data.width)
            compare(dialog.height, 690)
            compare(dialog.x, (1280 - data.width) / 2)
            compare(dialog.y, 15)
            if (data.dialog === "scaleSensorConfig")
                compare(dialog.serialPort, child("serialPortManager"))
            dialog.backRequested()
            tryCompare(dialog, "visible", false)
            // It opens again, as often as asked.
            choose("systemManageButton", data.entry)
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
        }

        function test_closeButton_endsTheRunWithZero() {
            choose("systemManageButton", "systemSettingsItem")
            tryCompare(child("systemConfig"), "opened", true)
            home._setScenario("inventory")
            child("header").closeRequested()
            verify(AppExit.requestCount >= 1)
            compare(AppExit.lastCode, 0)
        }

        function test_footer_followsTheSensorAndThePrintService() {
            const footer = child("footer")
            compare(footer.sensorConnected, false)
            compare(footer.debugWindow, Router.debugWindow)
            verify(printService.callCount("refreshPrinters") >= 1, "the footer refreshed on completion")
            printService.discoverablePrinters = [{ id: "Shop_Label", name: "Shop_Label" }]
            printService.refreshPrinters()
            compare(footer.printerConnected, true)
        }
    }
}
