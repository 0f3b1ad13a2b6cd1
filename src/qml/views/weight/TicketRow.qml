import QtQuick

// One row of the weighing ticket: name, the weight and price fields that
// open the keypad, unit and total.
TicketSwipeRow {
    id: row

    required property var ticket
    required property int index
    required property int itemId
    required property string name
    required property string weight
    required property string unit
    required property string price
    required property string total

    objectName: "ticketRow" + itemId
    selected: ticket.selectedId === itemId
    nameText: name
    columnWidths: ticket.columnWidths
    deleteActionName: "deleteAction"

    // A row on its way out (its delete action was just clicked) still
    // reports the end of that press: it must not select itself again.
    function _selectThisRow() {
        if (ticket._findItemIndexById(itemId) < 0)
            return false
        ticket.selectedId = itemId
        return true
    }

    onPressed: _selectThisRow()
    onDeleteClicked: ticket.deleteItem(itemId)

    swipe.onOpened: {
        if (_selectThisRow())
            ticket._swipedItemId = itemId
    }
    swipe.onClosed: {
        if (ticket._swipedItemId === itemId)
            ticket._swipedItemId = -1
    }

    TicketCellField {
        id: weightCell
        objectName: "weightField"
        cellWidth: row.columnWidths[1]
        text: row.ticket._cellText(row.index, "weight", row.weight)
        onTapped: row.ticket._beginEdit(row.index, "weight", weightCell.input)
    }

    TicketTextCell {
        objectName: "unitText"
        cellWidth: row.columnWidths[2]
        text: row.unit
    }

    TicketCellField {
        id: priceCell
        objectName: "priceField"
        cellWidth: row.columnWidths[3]
        text: row.ticket._cellText(row.index, "price", row.price)
        onTapped: row.ticket._beginEdit(row.index, "price", priceCell.input)
    }

    TicketTextCell {
        objectName: "totalText"
        cellWidth: row.columnWidths[4]
        text: row.total
    }
}
