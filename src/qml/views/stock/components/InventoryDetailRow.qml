import QtQuick
import Tarvos

// One row of the stock movement ticket: name, the weight field that opens the
// keypad, unit, price and total.
TicketSwipeRow {
    id: row

    required property var ticket
    required property int index
    required property var productId
    required property string name
    required property string weight
    required property string unit
    required property string price
    required property string total

    objectName: "detailRow" + index
    selected: ticket.selectedIndex === index
    nameText: name
    columnWidths: ticket.columnWidths
    deleteActionName: "deleteSwipeAction"

    onPressed: ticket.selectedIndex = index
    onDeleteClicked: ticket.deleteItem(index)

    swipe.onOpened: {
        ticket._closeOpenSwipe(index)
        ticket._openSwipeIndex = index
        ticket.selectedIndex = index
    }
    swipe.onClosed: {
        if (ticket._openSwipeIndex === index)
            ticket._openSwipeIndex = -1
    }

    TicketCellField {
        id: weightCell
        objectName: "weightCell"
        cellWidth: row.columnWidths[1]
        text: row.ticket._cellText(row.index, row.weight)
        onTapped: row.ticket._beginEdit(row.index, weightCell.input)
        Component.onCompleted: weightCell.input.objectName = "weightField"
    }

    TicketTextCell {
        objectName: "unitText"
        cellWidth: row.columnWidths[2]
        text: row.unit
    }

    TicketTextCell {
        objectName: "priceText"
        cellWidth: row.columnWidths[3]
        text: row.price
    }

    TicketTextCell {
        objectName: "totalText"
        cellWidth: row.columnWidths[4]
        text: row.total
    }
}
