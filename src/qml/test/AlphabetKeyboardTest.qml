import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos
import "EventLogLine.js" as EventLogLine

// The letter keyboard embedded: it edits its own text, which the window
// mirrors, and every signal is logged.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 760
    height: 520
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "AlphabetKeyboard Test"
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
                    objectName: "inputField"
                    Layout.fillWidth: true
                    readOnly: true
                    font.pixelSize: 20
                    placeholderText: "键盘输入会同步到这里"
                    text: window.inputText
                }
                RowLayout {
                    Layout.fillWidth: true
                    Button {
                        objectName: "clearInputButton"
                        text: "清空"
                        onClicked: {
                            // Both: the keyboard's own edits made its text a
                            // plain value of its own.
                            window.inputText = ""
                            keyboard.text = ""
                            window.appendLog("清空输入")
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Label { objectName: "lengthLabel"; text: "长度: " + window.inputText.length }
                }
            }
        }

        AlphabetKeyboard {
            id: keyboard
            objectName: "keyboard"
            Layout.fillWidth: true
            uppercase: true
            text: window.inputText

            onTextChanged: window.inputText = text
            onKeyPressed: key => window.appendLog("keyPressed: " + key)
            onLetterPressed: letter => window.appendLog("letterPressed: " + letter)
            onBackspacePressed: window.appendLog("backspacePressed")
            onConfirmPressed: window.appendLog("confirmPressed")
        }

        EventLogGroup {
            id: eventLog
            objectName: "eventLog"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 140
            placeholderText: "这里会显示键盘事件"
            hint: "提示：按键事件会记录在上方"
        }
    }
}
