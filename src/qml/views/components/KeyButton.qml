import QtQuick
import QtQuick.Controls

// One key of an on-screen keyboard: a flat rounded key whose only feedback is
// its held-down fill. It acts on a click (pressed and released over it); a
// press that slides off shows the normal fill and does nothing.
AbstractButton {
    id: key

    property string keyId
    property string label
    property color fillColor
    property color downColor
    property color textColor
    property color borderColor: Qt.rgba(1, 1, 1, 0.35)
    property int borderWidth: 1
    property real radius: 8
    property int fontPixelSize: 20
    property string fontFamily
    property int fontWeight: Font.DemiBold

    implicitWidth: 64
    implicitHeight: 56
    padding: 0
    hoverEnabled: false
    focusPolicy: Qt.NoFocus
    autoRepeat: false

    background: Rectangle {
        objectName: "keyBackground"
        radius: key.radius
        color: key.down ? key.downColor : key.fillColor
        border.color: key.borderColor
        border.width: key.borderWidth
    }

    contentItem: Text {
        objectName: "keyLabel"
        text: key.label
        color: key.textColor
        // An empty family means the font the key inherits, not an unnamed one.
        font.family: key.fontFamily !== "" ? key.fontFamily : key.font.family
        font.pixelSize: key.fontPixelSize
        font.weight: key.fontWeight
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
