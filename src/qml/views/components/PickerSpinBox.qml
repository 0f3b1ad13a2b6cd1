import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Step box of the date-time picker: "<" and ">" around the value, no typing.
SpinBox {
    id: box

    property color borderColor: Qt.rgba(0, 0, 0, 0.08)
    readonly property int _stepWidth: 28

    implicitWidth: 108
    implicitHeight: 40
    editable: false
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0

    background: Rectangle {
        radius: 10
        color: "#fafafa"
        border.width: 1
        border.color: box.borderColor
    }

    contentItem: Text {
        objectName: "valueText"
        leftPadding: box._stepWidth + 4
        rightPadding: box._stepWidth + 4
        text: box.textFromValue(box.value, box.locale)
        font.pixelSize: 14
        font.bold: true
        color: box.Material.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    down.indicator: Item {
        objectName: "decreaseButton"
        x: 4
        y: 4
        width: box._stepWidth
        height: box.height - 8
        Text {
            anchors.centerIn: parent
            text: "<"
            font.pixelSize: 18
            color: box.Material.foreground
        }
    }

    up.indicator: Item {
        objectName: "increaseButton"
        x: box.width - width - 4
        y: 4
        width: box._stepWidth
        height: box.height - 8
        Text {
            anchors.centerIn: parent
            text: ">"
            font.pixelSize: 18
            color: box.Material.foreground
        }
    }
}
