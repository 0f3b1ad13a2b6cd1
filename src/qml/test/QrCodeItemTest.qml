import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// Tries the QR code item: text, size and colours, all applied at once.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 720
    height: 480
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "QrCodeItem Test"

    readonly property string defaultText: "Hello, Tarvos QR!"
    // The colours the two lists offer, by the names they show.
    readonly property var foregroundColors: [
        { name: "Black", color: "#000000" },
        { name: "Blue", color: "#1f5fbf" },
        { name: "Red", color: "#c62828" },
        { name: "Green", color: "#2e7d32" },
        { name: "Magenta", color: "#ad1457" }
    ]
    readonly property var backgroundColors: [
        { name: "White", color: "#ffffff" },
        { name: "Yellow", color: "#fff4b3" },
        { name: "Grey90", color: "#e5e5e5" }
    ]

    property color fg: foregroundColors[0].color
    property color bg: backgroundColors[0].color

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            text: "测试二维码渲染 (QrCodeItem)"
            font.pointSize: 18
        }

        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: input
                objectName: "input"
                Layout.fillWidth: true
                placeholderText: "输入二维码文本..."
                text: window.defaultText
            }
            SpinBox {
                id: sizeBox
                objectName: "sizeBox"
                from: 64
                to: 512
                value: 220
                editable: true
            }
            Button {
                objectName: "resetButton"
                text: "重置"
                onClicked: input.text = window.defaultText
            }
        }

        RowLayout {
            Label { text: "前景色:" }
            ComboBox {
                objectName: "foregroundBox"
                model: window.foregroundColors.map(entry => entry.name)
                onActivated: index => window.fg = window.foregroundColors[index].color
            }
            Label { text: "背景色:" }
            ComboBox {
                objectName: "backgroundBox"
                model: window.backgroundColors.map(entry => entry.name)
                onActivated: index => window.bg = window.backgroundColors[index].color
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "#F5F5F7"
            border.width: 1
            border.color: "#DDD"
            radius: 8
            clip: true

            QrCodeItem {
                id: qr
                objectName: "qr"
                anchors.centerIn: parent
                text: input.text
                size: sizeBox.value
                color: window.fg
                bgColor: window.bg
            }
        }

        RowLayout {
            Button {
                objectName: "printButton"
                text: "打印当前参数"
                onClicked: console.log("text=" + qr.text, "size=" + qr.size, "fg=" + qr.color, "bg=" + qr.bgColor)
            }
            Button {
                objectName: "copyButton"
                text: "复制文本"
                onClicked: Tools.clipText(qr.text)
            }
        }
    }
}
