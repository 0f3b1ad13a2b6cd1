import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures
import "WindowDriver.js" as Driver

// Pictures of every developer window on a real display (run under Xvfb),
// left in the build folder's screenshots/ for people to look at; nothing
// compares them.
Item {
    id: root
    width: 200
    height: 100

    Component {
        id: scaleComponent
        ScriptedScale {}
    }

    TestCase {
        id: testCase
        name: "DevWindowScreens"
        when: windowShown

        function open(name) {
            const component = Qt.createComponent("qrc:/qt/qml/Tarvos/test/" + name + ".qml")
            compare(component.status, Component.Ready, component.errorString())
            const window = createTemporaryObject(component, root)
            verify(window, name)
            window.requestActivate()
            tryCompare(window, "active", true)
            return window
        }

        function save(window, name) {
            const picture = Driver.rootItem(window)
            waitForItemPolished(picture)
            const image = grabImage(picture)
            compare(image.width, window.width)
            compare(image.height, window.height)
            image.save(TestPaths.screenshotPath("devwindow-" + name))
        }

        function child(window, name) {
            const item = findChild(window, name)
            verify(item, name)
            return item
        }

        function tapKeys(container, keys) {
            for (const key of keys)
                mouseClick(findChild(container, "key_" + key))
        }

        function test_plainWindows_data() {
            return ["SettingsStoreTest", "NetworkTest", "QrCodeItemTest", "PinyinTest", "RouterTest",
                    "RouterDualModeTest", "UITest", "CustomRectangleTest"].map(name => ({ tag: name }))
        }

        function test_plainWindows(data) {
            const window = open(data.tag)
            save(window, data.tag)
        }

        function test_iconsWindow() {
            const window = open("IconsTest")
            tryCompare(child(window, "fluentFont"), "status", FontLoader.Ready)
            save(window, "IconsTest")
        }

        function test_serialTerminal_connected() {
            FixturePorts.clear()
            const scale = createTemporaryObject(scaleComponent, root)
            verify(scale.start(), scale.lastError)
            const window = open("SerialPortManagerTest")
            const ports = child(window, "portComboBox")
            tryVerify(() => ports.find(scale.portPath) >= 0, 5000, "the scale's port is listed")
            ports.currentIndex = ports.find(scale.portPath)
            mouseClick(child(window, "connectButton"))
            tryCompare(child(window, "serialPort"), "isConnected", true)
            const area = child(window, "sendTextArea")
            mouseClick(area)
            for (const character of "AT+WEI")
                keyClick(character)
            mouseClick(child(window, "sendButton"))
            tryVerify(() => child(window, "receiveTextArea").text.indexOf("ST+") === 0)
            verify(scale.writeHex("01"))
            tryVerify(() => child(window, "receiveTextArea").text.indexOf("[01]") > 0)
            save(window, "SerialPortManagerTest")
        }

        function test_keypadWindows() {
            let window = open("NumericKeypadTest")
            tapKeys(child(window, "keypad"), ["1", ".", "5"])
            save(window, "NumericKeypadTest")

            window = open("AlphabetKeyboardTest")
            tapKeys(child(window, "keyboard"), ["W", "C", "D", "M"])
            save(window, "AlphabetKeyboardTest")
        }

        function test_popupWindows_data() {
            return [
                { tag: "NumericKeypadPopupTest", field: "amount", keys: ["1", "2", ".", "5"] },
                { tag: "AlphabetKeyboardPopupTest", field: "product", keys: ["W", "C"] }
            ]
        }

        function test_popupWindows(data) {
            const window = open(data.tag)
            mouseClick(child(window, data.field))
            const popup = child(window, "keypadPopup")
            tryCompare(popup, "opened", true)
            tapKeys(popup.contentItem, data.keys)
            tryVerify(() => !popup.enter.running)
            save(window, data.tag)
        }
    }
}
