import QtQuick
import QtQuick.Controls.Material

// A time-range preset of the log viewer: a rounded chip that shows whether its
// preset is the one in force. It has no pressed or hovered look of its own.
Rectangle {
    id: chip

    property string presetKey: ""
    property string label: ""
    property bool active: false
    property color accentColor: "#10B981"
    property color dividerColor: "#D0D0D0"

    signal clicked()

    implicitWidth: 84
    implicitHeight: 34
    radius: 17
    color: active ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.14) : "white"
    border.width: 1
    border.color: active ? accentColor : dividerColor

    Text {
        objectName: "presetText"
        anchors.centerIn: parent
        text: chip.label
        font.pixelSize: 13
        font.bold: chip.active
        color: chip.active ? chip.accentColor : chip.Material.foreground
    }

    MouseArea {
        anchors.fill: parent
        onClicked: chip.clicked()
    }
}
