import QtQuick
import QtQuick.Controls

// A line-setting list of the serial terminal on a bordered card.
ComboBox {
    id: box

    property color cardColor: "#ffffff"
    property color borderColor: "#bdc3c7"

    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 36
        color: box.cardColor
        border.width: 1
        border.color: box.borderColor
        radius: 4
    }
}
