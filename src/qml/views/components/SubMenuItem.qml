import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// An entry of a header menu.
AbstractButton {
    id: control
    implicitHeight: 36
    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12

    background: MenuHighlight {
        radius: 8
        pressed: control.pressed
        hovered: control.hovered
    }

    contentItem: Text {
        text: control.text
        font.pixelSize: 13
        font.bold: true
        color: control.Material.foreground
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
