import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures
import "WindowDriver.js" as Driver

// The settings window on the test's own settings file (its own XDG folders),
// driven by mouse and key events.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: windowComponent
        SettingsStoreTest {}
    }

    TestCase {
        id: testCase
        name: "SettingsWindow"
        when: windowShown

        property var window: null

        function init() {
            SettingsStore.clear()
            window = createTemporaryObject(windowComponent, root)
            verify(window)
            verify(waitForRendering(window.contentItem))
        }

        function child(name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        function status() { return child("statusLabel").text }

        function typeInto(name, text) {
            Driver.replaceText(testCase, child(name), text)
        }

        function press(name) { mouseClick(child(name)) }

        function test_startsReady() {
            compare(window.title, "SettingsStore Test")
            compare(status(), "Status: Ready")
            compare(child("keyField").text, "demo/key")
            compare(child("valueField").text, "hello")
            verify(window.jsonPath.endsWith("/settings_store_test.json"), window.jsonPath)
            verify(window.jsonPath.indexOf("file:") !== 0, "a file path, not a URL")
        }

        function test_set_get_contains() {
            typeInto("keyField", "demo/other")
            typeInto("valueField", "v1")
            compare(window.keyText, "demo/other")
            press("setButton")
            compare(status(), "Status: setValue(demo/other)")
            compare(SettingsStore.value("demo/other"), "v1")

            press("containsButton")
            compare(status(), "Status: contains(demo/other) -> true")

            typeInto("valueField", "changed")
            press("getButton")
            compare(status(), "Status: value(demo/other) -> v1")
            compare(child("valueField").text, "v1")
        }

        function test_get_ofAMissingKey_showsNotSet() {
            press("getButton")
            compare(status(), "Status: value(demo/key) -> <not set>")
            compare(child("valueField").text, "<not set>")
            press("containsButton")
            compare(status(), "Status: contains(demo/key) -> false")
        }

        function test_get_ofAStoredNumber_showsItsDecimalText() {
            SettingsStore.setValue("serial/baudRate", 115200)
            typeInto("keyField", "serial/baudRate")
            press("getButton")
            compare(child("valueField").text, "115200")
            press("setButton")
            compare(SettingsStore.value("serial/baudRate"), "115200")
        }

        function test_removeAndClears_endWithTheReRead_data() {
            return [
                { tag: "Remove", button: "removeButton", otherKeyKept: true },
                { tag: "Clear All", button: "clearAllButton", otherKeyKept: false }
            ]
        }

        function test_removeAndClears_endWithTheReRead(data) {
            SettingsStore.setValue("demo/key", "stored")
            SettingsStore.setValue("demo/kept", "yes")
            press(data.button)
            compare(status(), "Status: value(demo/key) -> <not set>")
            compare(SettingsStore.contains("demo/key"), false)
            compare(SettingsStore.contains("demo/kept"), data.otherKeyKept)
        }

        function test_confirmedClear_asksFirst() {
            SettingsStore.setValue("demo/key", "stored")
            const dialog = findChild(window, "clearAllDialog")
            verify(dialog)
            press("confirmClearButton")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "确认清空")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(SettingsStore.value("demo/key"), "stored")
            compare(status(), "Status: Ready")

            press("confirmClearButton")
            tryCompare(dialog, "opened", true)
            mouseClick(dialog.standardButton(Dialog.Ok))
            tryCompare(dialog, "visible", false)
            compare(SettingsStore.contains("demo/key"), false)
            compare(status(), "Status: value(demo/key) -> <not set>")
        }

        function test_jsonExport_andBothImports() {
            SettingsStore.setValue("demo/key", "saved")
            SettingsStore.setValue("scale/unit", 1)
            typeInto("pathField", TestPaths.testRoot + "/export.json")
            press("saveJsonButton")
            compare(status(), "Status: saveToJson ok -> " + TestPaths.testRoot + "/export.json")
            const saved = JSON.parse(Tools.readFile(TestPaths.testRoot + "/export.json"))
            compare(saved["demo/key"], "saved")
            compare(saved["scale/unit"], 1)

            SettingsStore.setValue("demo/key", "changed")
            SettingsStore.setValue("demo/extra", "x")
            press("loadMergeButton")
            compare(status(), "Status: value(demo/key) -> saved")
            compare(SettingsStore.value("demo/extra"), "x")

            press("loadReplaceButton")
            compare(status(), "Status: value(demo/key) -> saved")
            compare(SettingsStore.contains("demo/extra"), false)
            compare(Number(SettingsStore.value("scale/unit")), 1)
        }

        function test_jsonFailures_changeNothing() {
            SettingsStore.setValue("demo/key", "kept")
            typeInto("pathField", TestPaths.testRoot + "/no/such/folder/export.json")
            press("saveJsonButton")
            compare(status(), "Status: saveToJson failed")

            // A file that is not JSON: this test's own source.
            typeInto("pathField", Tools.toLocalPath(Qt.resolvedUrl("tst_settingswindow.qml")))
            press("loadReplaceButton")
            compare(status(), "Status: value(demo/key) -> kept")
            compare(SettingsStore.value("demo/key"), "kept")
        }
    }
}
