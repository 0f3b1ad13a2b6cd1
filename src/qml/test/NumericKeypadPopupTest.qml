import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos
import "EventLogLine.js" as EventLogLine

// The numeric keypad as a pop-up next to the tapped form field; the window
// edits the active field from the keypad's signals and logs each of them.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 520
    height: 760
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "NumericKeypadPopup Test"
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
        keypadPopup.openBelow(field)
        appendLog("open keypad for: " + (field.objectName.length > 0 ? field.objectName : field.placeholderText))
    }

    function appendDigit(digit) {
        if (!activeField)
            return
        activeField.text = activeField.text + String(digit)
    }

    function backspaceActive() {
        if (!activeField)
            return
        activeField.text = activeField.text.slice(0, -1)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        GroupBox {
            title: "表单（点击输入框弹出数字键盘）"
            Layout.fillWidth: true

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                PopupFormRow {
                    Layout.fillWidth: true
                    label: "数量"
                    fieldName: "qty"
                    placeholderText: "请输入数量"
                    inputMethodHints: Qt.ImhDigitsOnly
                    onActivated: field => window.activateField(field)
                    onClearRequested: field => field.text = ""
                }
                PopupFormRow {
                    Layout.fillWidth: true
                    label: "金额"
                    fieldName: "amount"
                    placeholderText: "请输入金额"
                    inputMethodHints: Qt.ImhDigitsOnly
                    onActivated: field => window.activateField(field)
                    onClearRequested: field => field.text = ""
                }
                PopupFormRow {
                    Layout.fillWidth: true
                    label: "会员号"
                    fieldName: "member"
                    placeholderText: "请输入会员号"
                    inputMethodHints: Qt.ImhDigitsOnly
                    onActivated: field => window.activateField(field)
                    onClearRequested: field => field.text = ""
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
            placeholderText: "这里会记录弹出/按键/清空/走纸等事件"
            hint: "提示：点输入框弹出；点外部关闭"
        }
    }

    NumericKeypadPopup {
        id: keypadPopup
        objectName: "keypadPopup"

        onOpened: window.appendLog("popup opened")
        onClosed: window.appendLog("popup closed")
        onKeyPressed: key => window.appendLog("keyPressed: " + key)
        onNumberPressed: number => {
            window.appendLog("numberPressed: " + number)
            window.appendDigit(number)
        }
        onDotPressed: {
            window.appendLog("dotPressed")
            window.appendDigit(".")
        }
        onBackspacePressed: {
            window.appendLog("backspacePressed: <-")
            window.backspaceActive()
        }
    }
}
