import QtQuick
import QtQuick.Controls

// A touch button drawn as a filled rounded rectangle; while held down its fill
// is darkened by `pressedFactor` (the HSV value divided by it).
Button {
    id: control

    property color fill: "#3B82F6"
    property real pressedFactor: 1.07
    property color textColor: "white"
    property color borderColor: "transparent"
    property int borderWidth: 0
    property int pixelSize: 14
    property real cornerRadius: 8

    // The whole button is the fill, drawn at the button's size: none of the
    // style's insets, which would shrink a 32 px button to a 20 px shape.
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    font.pixelSize: pixelSize
    font.bold: true

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: control.cornerRadius
        color: control.down ? Qt.darker(control.fill, control.pressedFactor) : control.fill
        border.width: control.borderWidth
        border.color: control.borderColor
    }
}
