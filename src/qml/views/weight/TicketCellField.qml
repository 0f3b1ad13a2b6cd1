import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A weight or price cell of the ticket: a read-only field that only the
// keypad edits; a tap (left button or touch) reports `tapped`.
Item {
    id: cell

    property int cellWidth: 80
    property alias text: field.text
    readonly property alias input: field
    signal tapped()

    Layout.preferredWidth: cellWidth
    Layout.fillHeight: true

    TextField {
        id: field
        anchors.centerIn: parent
        width: cell.cellWidth - 10
        height: 32
        readOnly: true
        activeFocusOnPress: false
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 13
        leftPadding: 6
        rightPadding: 6
        topPadding: 0
        bottomPadding: 0
        background: Rectangle {
            color: "#fff7d6"
            border.width: 1
            border.color: "#f0d58a"
            radius: 6
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onClicked: cell.tapped()
        }
    }
}
