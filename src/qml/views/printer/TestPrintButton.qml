import QtQuick
import QtQuick.Controls

// "测试打印": a filled button whose blue deepens on hover and press.
Button {
    id: button

    property color baseColor

    width: 160
    height: 36
    padding: 0
    // The style insets its background; this button fills its 160 × 36.
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    hoverEnabled: true
    text: "测试打印"

    background: Rectangle {
        radius: 8
        color: Qt.rgba(button.baseColor.r, button.baseColor.g, button.baseColor.b,
                       !button.enabled ? 0.35 : button.pressed ? 0.95 : button.hovered ? 0.85 : 0.75)
    }

    contentItem: Text {
        text: button.text
        color: "white"
        font.pixelSize: 13
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
