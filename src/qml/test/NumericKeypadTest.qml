import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos
import "EventLogLine.js" as EventLogLine

// The numeric keypad embedded: the window echoes what it types and logs
// every key.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 420
    height: 720
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "NumericKeypad Test"
    Material.theme: Material.Light

    property string inputText: ""

    function _now() {
        return EventLogLine.now()
    }

    function appendLog(line) {
        eventLog.append(line)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        GroupBox {
            title: "输入"
            Layout.fillWidth: true

            ColumnLayout {
                anchors.fill: parent
                TextField {
                    id: inputField
                    objectName: "inputField"
                    Layout.fillWidth: true
                    readOnly: true
                    font.pixelSize: 20
                    placeholderText: "点击下方数字键盘输入"
                    text: window.inputText
                }
                RowLayout {
                    Layout.fillWidth: true
                    Button {
                        objectName: "copyButton"
                        text: "复制"
                        onClicked: {
                            inputField.selectAll()
                            inputField.copy()
                            window.appendLog("复制输入文本")
                        }
                    }
                    Button {
                        objectName: "clearInputButton"
                        text: "清空输入"
                        onClicked: {
                            window.inputText = ""
                            window.appendLog("清空输入")
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Label { objectName: "lengthLabel"; text: "长度: " + window.inputText.length }
                }
            }
        }

        NumericKeypad {
            id: keypad
            objectName: "keypad"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.minimumHeight: implicitHeight
            Layout.maximumHeight: implicitHeight
            keySpacing: 10
            buttonRadius: 7

            onKeyPressed: key => window.appendLog("keyPressed: " + key)
            onNumberPressed: number => window.inputText += String(number)
            onDotPressed: window.inputText += "."
            onBackspacePressed: {
                window.appendLog("backspacePressed: <-")
                window.inputText = window.inputText.slice(0, -1)
            }
        }

        EventLogGroup {
            id: eventLog
            objectName: "eventLog"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 140
            placeholderText: "这里会显示 keyPressed / numberPressed / clear / action 等事件"
            hint: "提示：按清空/走纸应触发对应信号"
        }
    }
}
