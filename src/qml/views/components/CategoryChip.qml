import QtQuick
import QtQuick.Controls.Material

// A category chip of the product picker; a press anywhere on it chooses it.
Rectangle {
    id: chip

    required property int categoryId
    required property string name
    property bool selected: false
    property color primary: "#3B82F6"
    property color surface: "#F7F7F7"
    property color divider: "#D0D0D0"

    signal chosen()

    objectName: "categoryChip" + categoryId
    height: 32
    width: label.implicitWidth + 24
    radius: 16
    color: selected ? Qt.rgba(primary.r, primary.g, primary.b, 0.14) : surface
    border.width: selected ? 2 : 1
    border.color: selected ? primary : divider

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.name
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.bold: chip.selected
        color: chip.selected ? chip.primary : Material.foreground
    }

    MouseArea {
        anchors.fill: parent
        onPressed: chip.chosen()
    }
}
