import QtQuick
import QtQuick.Controls

// An image button of the header bar: one picture per state.
AbstractButton {
    id: control
    property url iconNormal
    property url iconHovered: iconNormal
    property url iconPressed: iconNormal

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true

    background: MenuHighlight {
        radius: 18
        pressed: control.pressed
        hovered: control.hovered
    }

    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: 16
            height: 16
            source: control.pressed ? control.iconPressed
                                    : (control.hovered ? control.iconHovered : control.iconNormal)
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }
}
