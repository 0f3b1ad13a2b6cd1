import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// One row of the stock movement ticket: name, the weight field that opens the
// keypad, unit, price and total; swiped to the left it reveals "删除".
SwipeDelegate {
    id: row

    required property var ticket
    required property int index
    required property var productId
    required property string name
    required property string weight
    required property string unit
    required property string price
    required property string total

    readonly property bool selected: ticket.selectedIndex === index

    objectName: "detailRow" + index
    height: 44
    padding: 0
    topInset: 0
    bottomInset: 0
    background: Rectangle { color: Material.background }

    onPressed: ticket.selectedIndex = index

    swipe.onOpened: {
        ticket._closeOpenSwipe(index)
        ticket._openSwipeIndex = index
        ticket.selectedIndex = index
    }
    swipe.onClosed: {
        if (ticket._openSwipeIndex === index)
            ticket._openSwipeIndex = -1
    }

    swipe.right: Rectangle {
        id: deleteSwipeAction
        objectName: "deleteSwipeAction"
        width: 92
        height: row.height
        anchors.right: parent.right
        color: SwipeDelegate.pressed ? "#dc2626" : "#ef4444"

        Text {
            anchors.centerIn: parent
            text: qsTr("删除")
            color: "white"
        }

        SwipeDelegate.onClicked: row.ticket.deleteItem(row.index)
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
                objectName: "weightCell"
                cellWidth: row.ticket.columnWidths[1]
                text: row.ticket._cellText(row.index, row.weight)
                onTapped: row.ticket._beginEdit(row.index, weightCell.input)
                Component.onCompleted: weightCell.input.objectName = "weightField"
            }

            Repeater {
                model: [row.unit, row.price, row.total]

                Text {
                    required property int index
                    required property string modelData
                    objectName: ["unitText", "priceText", "totalText"][index]
                    Layout.preferredWidth: row.ticket.columnWidths[index + 2]
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}
