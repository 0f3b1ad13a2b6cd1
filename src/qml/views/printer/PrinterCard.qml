import QtQuick
import QtQuick.Controls.Material

// One printer of the printer dialog: its display name on a card that is
// highlighted in the accent colour while it is the chosen printer.
Rectangle {
    id: card

    property string name: ""
    property bool highlighted: false
    property color accentColor: Material.accent
    signal clicked()

    width: Math.max(160, nameText.implicitWidth + 32)
    height: 40
    radius: 10
    color: highlighted ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.14)
                       : Qt.rgba(1, 1, 1, 0.75)
    border.width: 1
    border.color: highlighted ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.85)
                              : Qt.rgba(0, 0, 0, 0.14)

    Text {
        id: nameText
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 12
        text: card.name
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.bold: true
        color: card.Material.foreground
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
