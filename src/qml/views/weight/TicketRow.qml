import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One row of the weighing ticket: name, weight and price fields that open the
// keypad, unit and total; swiped to the left it reveals "删除".
SwipeDelegate {
    id: row

    required property var ticket
    required property int index
    required property int itemId
    required property string name
    required property string weight
    required property string unit
    required property string price
    required property string total

    readonly property bool selected: ticket.selectedId === itemId

    objectName: "ticketRow" + itemId
    height: 44
    padding: 0
    topInset: 0
    bottomInset: 0
    background: Rectangle { color: Material.background }

    // A row on its way out (its delete action was just clicked) still
    // reports the end of that press: it must not select itself again.
    function _selectThisRow() {
        if (ticket._findItemIndexById(itemId) < 0)
            return false
        ticket.selectedId = itemId
        return true
    }

    onPressed: _selectThisRow()

    swipe.onOpened: {
        if (_selectThisRow())
            ticket._swipedItemId = itemId
    }
    swipe.onClosed: {
        if (ticket._swipedItemId === itemId)
            ticket._swipedItemId = -1
    }

    swipe.right: Rectangle {
        objectName: "deleteAction"
        width: 92
        height: row.height
        anchors.right: parent.right
        color: SwipeDelegate.pressed ? "#dc2626" : "#ef4444"

        Text {
            anchors.centerIn: parent
            text: qsTr("删除")
            color: "white"
        }

        SwipeDelegate.onClicked: row.ticket.deleteItem(row.itemId)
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
            anchors.fill: parent
            spacing: 0

            Text {
                objectName: "nameText"
                Layout.fillWidth: true
                Layout.preferredWidth: row.ticket.columnWidths[0]
                Layout.fillHeight: true
                leftPadding: 8
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }

            TicketCellField {
                id: weightCell
                objectName: "weightField"
                cellWidth: row.ticket.columnWidths[1]
                text: row.ticket._cellText(row.index, "weight", row.weight)
                onTapped: row.ticket._beginEdit(row.index, "weight", weightCell.input)
            }

            Text {
                objectName: "unitText"
                Layout.preferredWidth: row.ticket.columnWidths[2]
                text: row.unit
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }

            TicketCellField {
                id: priceCell
                objectName: "priceField"
                cellWidth: row.ticket.columnWidths[3]
                text: row.ticket._cellText(row.index, "price", row.price)
                onTapped: row.ticket._beginEdit(row.index, "price", priceCell.input)
            }

            Text {
                objectName: "totalText"
                Layout.preferredWidth: row.ticket.columnWidths[4]
                text: row.total
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
