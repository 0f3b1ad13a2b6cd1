import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text button of the header bar.
AbstractButton {
    id: control
    implicitHeight: 36
    implicitWidth: label.implicitWidth + 28
    hoverEnabled: true

    background: MenuHighlight {
        radius: 18
        pressed: control.pressed
        hovered: control.hovered
    }

    contentItem: Text {
        id: label
        text: control.text
        font.pixelSize: 13
        font.bold: true
        color: control.Material.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
