import QtQuick
import QtQuick.Controls

// A flat coloured button of the serial terminal with white bold text.
Button {
    id: button

    property color fillColor: "#3498db"
    property real radius: 6

    contentItem: Text {
        text: button.text
        font.bold: true
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 110
        implicitHeight: 36
        radius: button.radius
        color: button.down ? Qt.darker(button.fillColor, 1.15) : button.fillColor
    }
}
