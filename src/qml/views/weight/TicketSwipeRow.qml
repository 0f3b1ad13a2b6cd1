import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A row of the weighing and of the stock ticket: the name, then the row's
// own cells, over the layers that mark the selected row; swiped to the left
// it reveals "删除".
SwipeDelegate {
    id: row

    property bool selected: false
    property string nameText: ""
    property var columnWidths: [200, 80, 60, 80, 80]
    property string deleteActionName: "deleteAction"
    // The cells after the name, left to right.
    default property alias cells: cellRow.data

    signal deleteClicked()

    height: 44
    padding: 0
    topInset: 0
    bottomInset: 0
    background: Rectangle { color: Material.background }

    swipe.right: Rectangle {
        objectName: row.deleteActionName
        width: 92
        height: row.height
        anchors.right: parent.right
        color: SwipeDelegate.pressed ? "#dc2626" : "#ef4444"

        Text {
            anchors.centerIn: parent
            text: qsTr("删除")
            color: "white"
        }

        SwipeDelegate.onClicked: row.deleteClicked()
    }

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: "#ffffff"
            opacity: row.selected ? 0.14 : 0
        }

        Rectangle {
            objectName: "selectionFrame"
            anchors.fill: parent
            radius: 6
            color: "transparent"
            border.width: row.selected ? 2 : 0
            border.color: Material.primary
        }

        RowLayout {
            id: cellRow
            anchors.fill: parent
            spacing: 0

            Text {
                objectName: "nameText"
                Layout.fillWidth: true
                Layout.preferredWidth: row.columnWidths[0]
                Layout.fillHeight: true
                leftPadding: 8
                text: row.nameText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
