import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The compact switch without text of the settings forms: a 40 × 20 track in
// the accent colour when on, a white knob sliding between its ends.
Switch {
    id: control

    property color accentColor: Material.accent
    readonly property color trackOnColor: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.35)
    readonly property color trackOffColor: Qt.rgba(0, 0, 0, 0.16)
    readonly property color borderOnColor: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.70)
    readonly property color borderOffColor: Qt.rgba(0, 0, 0, 0.18)

    text: ""
    padding: 0
    spacing: 0
    implicitWidth: 40
    implicitHeight: 20

    indicator: Rectangle {
        objectName: "miniSwitchTrack"
        x: control.leftPadding
        y: Math.round((control.height - height) / 2)
        width: 40
        height: 20
        radius: height / 2
        color: control.checked ? control.trackOnColor : control.trackOffColor
        border.width: 1
        border.color: control.checked ? control.borderOnColor : control.borderOffColor

        Rectangle {
            objectName: "miniSwitchKnob"
            width: 16
            height: 16
            radius: 8
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.14)

            Behavior on x {
                NumberAnimation { duration: 120 }
            }
        }
    }

    contentItem: Item {}
    background: Item {}
}
