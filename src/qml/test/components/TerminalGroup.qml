import QtQuick
import QtQuick.Controls

// A group of the serial terminal: a card with a thin border and a bold title.
GroupBox {
    id: group

    property color cardColor: "#ffffff"
    property color borderColor: "#bdc3c7"
    property color titleColor: "#3498db"

    // No room kept for a missing title.
    label: Item {
        x: 5
        visible: group.title.length > 0
        implicitWidth: visible ? titleText.implicitWidth : 0
        implicitHeight: visible ? titleText.implicitHeight : 0

        Text {
            id: titleText
            text: group.title
            font.bold: true
            font.pixelSize: 14
            color: group.titleColor
        }
    }

    background: Rectangle {
        y: group.topPadding - group.bottomPadding
        width: parent.width
        height: parent.height - y
        color: group.cardColor
        border.width: 1
        border.color: group.borderColor
        radius: 8
    }
}
