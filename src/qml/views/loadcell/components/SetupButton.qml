import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A flat text button of the set-up screens: one fill, one text colour, both
// chosen by the user of the button (they follow hover, press and enabled).
Button {
    id: control

    property color fillColor: "#3b82f5"
    property color textColor: "white"
    property color borderColor: "transparent"
    property int fontPixelSize: 14
    property bool boldText: true
    property real cornerRadius: 8

    padding: 6
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    contentItem: Text {
        text: control.text
        color: control.textColor
        font.pixelSize: control.fontPixelSize
        font.bold: control.boldText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: control.cornerRadius
        color: control.fillColor
        border.width: control.borderColor.a > 0 ? 1 : 0
        border.color: control.borderColor
    }
}
