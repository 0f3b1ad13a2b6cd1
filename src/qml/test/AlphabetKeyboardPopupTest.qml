import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos
import "EventLogLine.js" as EventLogLine

// The letter keyboard as a pop-up next to the tapped field. The pop-up's text
// is the window's edit buffer: seeded from the field on every activation and
// written through to the field on every edit.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 760
    height: 520
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "AlphabetKeyboardPopup Test"
    Material.theme: Material.Light

    property var activeField: null

    function _now() {
        return EventLogLine.now()
    }

    function appendLog(line) {
        eventLog.append(line)
    }

    function activateField(field) {
        activeField = field
        keypadPopup.text = field.text
        keypadPopup.openBelow(field)
        appendLog("open keypad for: " + (field.objectName.length > 0 ? field.objectName : field.placeholderText))
    }

    function applyText(newText) {
        keypadPopup.text = newText
        if (activeField)
            activeField.text = newText
    }

    function appendLetter(letter) {
        applyText(keypadPopup.text + letter)
    }

    function backspaceActive() {
        if (keypadPopup.text.length > 0)
            applyText(keypadPopup.text.slice(0, -1))
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        GroupBox {
            title: "表单（点击输入框弹出字母键盘）"
            Layout.fillWidth: true

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                PopupFormRow {
                    Layout.fillWidth: true
                    label: "商品"
                    fieldName: "product"
                    placeholderText: "请输入商品首字母"
                    onActivated: field => window.activateField(field)
                    onClearRequested: window.applyText("")
                }
                RowLayout {
                    Layout.fillWidth: true
                    Button {
                        objectName: "closeKeypadButton"
                        text: "关闭键盘"
                        onClicked: keypadPopup.close()
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "activeLabel"
                        text: "当前输入：" + (window.activeField ? window.activeField.objectName : "无")
                    }
                }
            }
        }

        EventLogGroup {
            id: eventLog
            objectName: "eventLog"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 160
            placeholderText: "这里会显示键盘事件"
            hint: "提示：点击输入框弹出键盘"
        }
    }

    AlphabetKeyboardPopup {
        id: keypadPopup
        objectName: "keypadPopup"
        autoInput: false

        onOpened: window.appendLog("popup opened")
        onClosed: window.appendLog("popup closed")
        onKeyPressed: key => window.appendLog("keyPressed: " + key)
        onLetterPressed: letter => {
            window.appendLog("letterPressed: " + letter)
            window.appendLetter(letter)
        }
        onBackspacePressed: {
            window.appendLog("backspacePressed")
            window.backspaceActive()
        }
        onConfirmPressed: {
            window.appendLog("confirmPressed")
            keypadPopup.close()
        }
    }
}
