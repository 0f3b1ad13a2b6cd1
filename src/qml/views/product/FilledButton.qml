import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The product page's pill-shaped action button: a flat fill that darkens a
// little while pressed.
Button {
    id: button

    property color fillColor: "#2563EB"
    property color textColor: "white"

    font.pixelSize: 14
    font.bold: true
    Material.elevation: 1

    background: Rectangle {
        radius: height / 2
        color: button.pressed ? Qt.darker(button.fillColor, 1.07) : button.fillColor
        border.width: 0
    }

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
