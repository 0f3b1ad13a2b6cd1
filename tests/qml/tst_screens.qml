import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures

// Pictures of the shell's screens on a real display (run under Xvfb), left in
// the build folder's screenshots/ for people to look at; nothing compares
// them. The frame is the main window's (page stack with the home page, the
// console above it) in the test's own window; each scene is reached as the
// operator reaches it.
Item {
    id: root
    width: 1280
    height: 720

    StackView {
        id: stack
        anchors.fill: parent
    }

    Loader {
        id: overlay
        anchors.fill: parent
        z: 10000
        source: "qrc:/qt/qml/Tarvos/views/Debug.qml"
        onLoaded: Router.debugWindow = item
    }

    TestCase {
        id: testCase
        name: "Screens"
        when: windowShown

        property var home: null

        function initTestCase() {
            Router.setStackView(stack)
            Router.routes = { "/home": "qrc:/qt/qml/Tarvos/views/Home.qml" }
            Router.navigate("/home")
            home = stack.currentItem
            verify(home)
        }

        function cleanupTestCase() {
            stack.clear()
            Router.setStackView(null)
        }

        function child(name) { return findChild(home, name) }

        function save(name) {
            waitForRendering(root)
            grabImage(root).save(TestPaths.screenshotPath(name))
        }

        function test_1_weighingArea() {
            save("home-weigh")
        }

        function test_2_menus_data() {
            return [
                { tag: "product menu", button: "productManageButton", menu: "productManageMenu" },
                { tag: "system menu", button: "systemManageButton", menu: "systemManageMenu" }
            ]
        }

        function test_2_menus(data) {
            mouseClick(child(data.button))
            tryCompare(child(data.menu), "opened", true)
            save("home-" + data.menu)
            keyClick(Qt.Key_Escape)
            tryCompare(child(data.menu), "visible", false)
        }

        function test_3_debugConsole() {
            mouseClick(child("debugButton"))
            const console_ = Router.debugWindow
            tryCompare(findChild(console_, "panel"), "visible", true)
            console_.append("[SerialPort TX] TEXT AT+WEI\\r")
            console_.append("[SerialPort RX] TEXT ST+00001.250,1,0\\r\\n")
            console_.append("[SerialPort RX] HEX 01 02 53 20 30 30 31 2E 32 35 6B 67 4C 03 04 00")
            save("debug-console")
            mouseClick(findChild(console_, "closeButton"))
            compare(console_.visible, false)
        }

        function test_4_otherWorkArea_hidesTheFooter() {
            mouseClick(child("dataStatsButton"))
            compare(child("footer").visible, false)
            save("home-logs")
            mouseClick(child("homeButton"))
        }

        function test_5_dialogs_data() {
            return [
                { tag: "scale set-up", entry: "weighSensorItem", dialog: "scaleSensorConfig" },
                { tag: "system settings", entry: "systemSettingsItem", dialog: "systemConfig" }
            ]
        }

        function test_5_dialogs(data) {
            mouseClick(child("systemManageButton"))
            const entry = child(data.entry)
            tryVerify(function() { return entry.visible && entry.width > 0 })
            mouseClick(entry)
            tryCompare(child(data.dialog), "opened", true)
            save("dialog-" + data.dialog)
            keyClick(Qt.Key_Escape)
            tryCompare(child(data.dialog), "visible", false)
        }
    }
}
