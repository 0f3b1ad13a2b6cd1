import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// Every common widget in one 1280 × 720 window, for pictures taken under a
// real display server.
ApplicationWindow {
    id: window
    width: 1280
    height: 720
    visible: true
    title: "Widgets"
    font.family: "WenQuanYi Micro Hei"

    property alias toast: toast
    property alias confirmDialog: confirmDialog
    property alias keypadPopup: keypadPopup
    property alias keyboardPopup: keyboardPopup
    property alias priceField: priceField
    property alias searchField: searchField
    property alias picker: picker

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 16

            Label { text: "单价（点击弹出数字键盘）"; font.pixelSize: 14 }
            TextField { id: priceField; text: "12.50"; readOnly: true; Layout.preferredWidth: 200 }
            Item { Layout.preferredHeight: 380; Layout.preferredWidth: 1 }
            Label { text: "时间"; font.pixelSize: 14 }
            DateTimePicker { id: picker; Layout.preferredWidth: 240; value: new Date(2025, 2, 5, 9, 7) }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 16

            Label { text: "嵌入的数字键盘"; font.pixelSize: 14 }
            NumericKeypad { keySpacing: 10; buttonRadius: 7 }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 16

            Label { text: "搜索（点击弹出字母键盘）"; font.pixelSize: 14 }
            TextField { id: searchField; text: "PG"; readOnly: true; Layout.preferredWidth: 240 }
        }
    }

    Message { id: toast }
    ConfirmDialog { id: confirmDialog; title: "删除商品" }
    NumericKeypadPopup { id: keypadPopup }
    AlphabetKeyboardPopup { id: keyboardPopup; onTextChanged: searchField.text = text }
}
