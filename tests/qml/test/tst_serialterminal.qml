import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures
import "WindowDriver.js" as Driver

// The serial terminal over the scripted scale on a pseudo-terminal pair,
// driven by mouse and key events as a developer drives it.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: windowComponent
        SerialPortManagerTest {}
    }

    Component {
        id: scaleComponent
        ScriptedScale {}
    }

    TestCase {
        id: testCase
        name: "SerialTerminal"
        when: windowShown

        property var window: null
        property var scale: null
        // What the scale had read before the running test.
        property int receivedBefore: 0

        // One scale for all tests: starting one costs seconds.
        function initTestCase() {
            FixturePorts.clear()
            scale = scaleComponent.createObject(root)
            verify(scale.start(), scale.lastError)
        }

        function cleanupTestCase() {
            scale.destroy()
        }

        function init() {
            receivedBefore = scale.received.length
            window = createTemporaryObject(windowComponent, root)
            verify(window)
            verify(waitForRendering(window.contentItem))
        }

        // A byte left without a line end would join the next test's command.
        function cleanup() {
            const link = findChild(window, "serialPort")
            if (link && link.isConnected) {
                const before = scale.received.length
                link.sendData("\r", false)
                tryVerify(() => scale.received.length > before, 5000, "the line end reaches the scale")
            }
        }

        function receivedNow() {
            return Driver.hexOf(scale.received.slice(receivedBefore))
        }

        function child(name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        function statusLabel() { return child("statusLabel") }

        function choose(boxName, text) {
            Driver.pick(testCase, child(boxName), text)
        }

        function setSendText(text) {
            const area = child("sendTextArea")
            area.clear()
            Driver.typeKeys(testCase, area, [text])
            compare(area.text, text)
        }

        // What the scale has read from its port, as hex pairs.
        function tryReceived(expected) {
            tryVerify(() => receivedNow() === expected, 5000, "the scale receives " + expected)
        }

        function connectToScale() {
            choose("portComboBox", scale.portPath)
            mouseClick(child("connectButton"))
            tryCompare(child("serialPort"), "isConnected", true)
        }

        function test_startsClosed_withTheScaleRate() {
            compare(window.title, "串口调试工具")
            compare(window.width, 1000)
            compare(window.height, 800)
            compare(statusLabel().text, "状态: ")
            compare(child("connectButton").text, "🔗 连接")
            compare(child("connectButton").fillColor, window.secondaryColor)
            compare(child("baudRateComboBox").currentText, "115200")
            compare(child("dataBitsComboBox").currentText, "8")
            compare(child("parityComboBox").currentText, "无")
            compare(child("stopBitsComboBox").currentText, "1")
            compare(child("flowControlComboBox").currentText, "无")
            compare(child("sendHexCheckBox").checked, false)
            compare(child("receiveHexCheckBox").checked, false)
            compare(child("autoScrollCheckBox").checked, true)
            tryVerify(() => child("portComboBox").currentIndex >= 0, 5000, "a listed port is chosen")
            verify(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(findChild(window, "openedAtLabel").text))
        }

        function test_connect_showsStateInButtonAndStatus() {
            connectToScale()
            const button = child("connectButton")
            compare(button.text, "🔌 断开连接")
            compare(button.fillColor, window.accentColor)
            compare(statusLabel().text, "状态: 已连接到 " + scale.portPath)
            compare(statusLabel().color, window.successColor)

            mouseClick(button)
            tryCompare(child("serialPort"), "isConnected", false)
            compare(statusLabel().text, "状态: 串口已断开")
            compare(statusLabel().color, window.textColor)
            compare(button.text, "🔗 连接")
        }

        function test_connectFailure_showsInTheErrorColour() {
            FixturePorts.add("ttyLumiroMissing") // listed, but there is no such device
            child("serialPort").refreshPorts()
            choose("portComboBox", "ttyLumiroMissing")
            mouseClick(child("connectButton"))
            tryVerify(() => statusLabel().text.indexOf("状态: 连接失败: ") === 0)
            compare(statusLabel().color, window.errorColor)
            compare(child("serialPort").isConnected, false)
            FixturePorts.remove("ttyLumiroMissing")
        }

        function test_sendWhileClosed_reportsNotConnected() {
            setSendText("AT")
            mouseClick(child("sendButton"))
            compare(statusLabel().text, "状态: 串口未连接")
            compare(statusLabel().color, window.textColor)
        }

        function test_textSend_framesOneCommandWithCR() {
            connectToScale()
            const area = child("sendTextArea")
            Driver.typeKeys(testCase, area, ["AT+WEI", Qt.Key_Return, Qt.Key_Return])
            compare(area.text, "AT+WEI\n\n")
            mouseClick(child("sendButton"))
            tryReceived("41 54 2B 57 45 49 0D")
            tryCompare(statusLabel(), "text", "状态: 已发送 7 字节")
            // The scale answers with a reading, shown as text.
            tryVerify(() => child("receiveTextArea").text.indexOf("ST+") === 0)
        }

        function test_textSend_blankTextSendsNothing() {
            connectToScale()
            setSendText("   ")
            mouseClick(child("sendButton"))
            tryCompare(statusLabel(), "text", "状态: 已发送 0 字节")
            compare(receivedNow(), "")
        }

        function test_hexSend_data() {
            return [
                { tag: "three pairs", text: "01 02 0d", bytes: "01 02 0D", status: "状态: 已发送 3 字节" },
                { tag: "spaces removed before pairing", text: "1 2", bytes: "12", status: "状态: 已发送 1 字节" }
            ]
        }

        function test_hexSend(data) {
            connectToScale()
            mouseClick(child("sendHexCheckBox"))
            compare(child("sendHexCheckBox").checked, true)
            setSendText(data.text)
            mouseClick(child("sendButton"))
            tryReceived(data.bytes)
            tryCompare(statusLabel(), "text", data.status)
            compare(statusLabel().color, window.successColor)
        }

        function test_hexSend_refusesBadDigits_data() {
            return [
                // Open port, no failure word: the success colour.
                { tag: "odd digit count", text: "123", status: "状态: 十六进制数据长度必须为偶数", colour: "successColor" },
                // A reported error keeps the error colour while the port is open.
                { tag: "not hexadecimal", text: "zz", status: "状态: 十六进制数据格式错误", colour: "errorColor" }
            ]
        }

        function test_hexSend_refusesBadDigits(data) {
            connectToScale()
            mouseClick(child("sendHexCheckBox"))
            setSendText(data.text)
            mouseClick(child("sendButton"))
            tryCompare(statusLabel(), "text", data.status)
            compare(statusLabel().color, window[data.colour])
            compare(receivedNow(), "")
        }

        function test_receivedControlByte_showsInBrackets() {
            connectToScale()
            verify(scale.writeHex("01"))
            tryCompare(child("receiveTextArea"), "text", "[01]")
            compare(child("countLabel").text, "📊 接收字节数: 4")

            mouseClick(child("clearReceiveButton"))
            compare(child("receiveTextArea").text, "")
            compare(child("countLabel").text, "📊 接收字节数: 0")
        }

        function test_afterHexSend_receivedBytesShowAsHexPairs() {
            connectToScale()
            mouseClick(child("sendHexCheckBox"))
            setSendText("0d") // a bare CR: no command for the scale
            mouseClick(child("sendButton"))
            tryReceived("0D")
            verify(scale.writeHex("0102"))
            tryCompare(child("receiveTextArea"), "text", "01 02")

            // A text send turns it back on the next data.
            mouseClick(child("sendHexCheckBox"))
            mouseClick(child("clearReceiveButton"))
            setSendText("AT")
            mouseClick(child("sendButton"))
            tryCompare(child("serialPort"), "receivedData", "OK\r\n")
            compare(child("countLabel").text, "📊 接收字节数: 4")
        }

        function test_clearSend_emptiesTheSendText() {
            setSendText("AT+ZERO")
            mouseClick(child("clearSendButton"))
            compare(child("sendTextArea").text, "")
        }
    }
}
