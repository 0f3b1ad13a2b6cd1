import QtQuick

// A coloured dot and its text, as the footer shows the scale and the printer.
Row {
    property alias dotColor: dot.color
    property alias text: label.text
    property alias textColor: label.color

    spacing: 6

    Rectangle {
        id: dot
        objectName: "dot"
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
    }
    Text {
        id: label
        objectName: "label"
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 14
    }
}
