import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The stock movement ticket: one row per picked product, its quantity taken
// from the scale ("称重", "累加") or typed on the keypad, and every weighed row
// booked into or out of stock in one batch after a confirmation. The rows
// live only as long as the stock work area; a batch takes its booked rows
// off the ticket, so that no confirmation books them twice.
Rectangle {
    id: root
    objectName: "inventoryDetailList"

    property var weightDisplay: null
    // The scale's state: a reading is only taken from a connected scale that
    // reports neither an error nor overload.
    property bool scaleConnected: false
    property string scaleStatusCode: ""
    property bool scaleOverload: false

    property var columnWidths: [200, 80, 60, 80, 80]
    property int selectedIndex: -1
    // The row whose weight is being typed on the keypad, and the text.
    property alias _editingIndex: editSession.index
    property alias _editingText: editSession.text
    property int _openSwipeIndex: -1
    property int actionButtonWidth: 72
    property int actionButtonHeight: 32
    property int actionButtonSpacing: 6
    property bool _submitting: false
    property bool _submitHasSuccess: false

    readonly property alias detailModel: detailModel
    readonly property alias listView: listView

    signal inventoryChanged()

    onSelectedIndexChanged: _closeOpenSwipe(selectedIndex)

    // ---- rows -------------------------------------------------------------

    function _findIndexById(productId) {
        const id = Number(productId)
        if (!id)
            return -1
        for (let i = 0; i < detailModel.count; ++i) {
            if (Number(detailModel.get(i).productId) === id)
                return i
        }
        return -1
    }

    function addInventoryItem(item) {
        const row = StockTicket.rowFromPick(item)
        if (!row)
            return
        const existing = row.productId > 0 ? _findIndexById(row.productId) : -1
        if (existing >= 0) {
            selectedIndex = existing
            Qt.callLater(_showRow, existing)
            return
        }
        detailModel.append(row)
        const added = detailModel.count - 1
        Qt.callLater(function() {
            if (added >= detailModel.count)
                return
            _showRow(added)
            listView.currentIndex = added
            selectedIndex = added
        })
    }

    function _showRow(index) {
        if (index >= 0 && index < listView.count)
            listView.positionViewAtIndex(index, ListView.Contain)
    }

    // False, leaving the row as it is, when the weight or its total cannot be
    // held as a two-decimal amount.
    function _applyWeightToIndex(index, weightValue) {
        if (index < 0 || index >= detailModel.count)
            return false
        const texts = WeighingRules.withWeight(weightValue, detailModel.get(index).price)
        if (!texts) {
            messagePopup.notify(qsTr("数值超出范围，未修改"), "warning")
            return false
        }
        detailModel.setProperty(index, "weight", texts.weight)
        detailModel.setProperty(index, "total", texts.total)
        return true
    }

    function weighSelected() {
        _takeReading(false)
    }

    function accumulateSelected() {
        _takeReading(true)
    }

    function _takeReading(accumulate) {
        _commitEdit(true)
        const index = selectedIndex
        const row = index >= 0 && index < detailModel.count ? detailModel.get(index) : null
        const taken = WeighingRules.readingFor(weightDisplay, row, {
            connected: scaleConnected, statusCode: scaleStatusCode, overload: scaleOverload
        }, accumulate)
        if (!taken)
            return
        if (taken.refusal) {
            messagePopup.notify(taken.refusal, "warning")
            return
        }
        _applyWeightToIndex(index, taken.value)
    }

    function deleteItem(index) {
        if (index < 0 || index >= detailModel.count)
            return
        _openSwipeIndex = -1
        editSession.rowRemoved(index)
        detailModel.remove(index)
        if (selectedIndex === index)
            selectedIndex = -1
        else if (selectedIndex > index)
            selectedIndex -= 1
    }

    function _closeOpenSwipe(exceptIndex) {
        if (_openSwipeIndex !== -1 && _openSwipeIndex !== exceptIndex)
            _openSwipeIndex = -1
    }

    // ---- keypad editing ---------------------------------------------------

    function _beginEdit(index, field) {
        if (index < 0 || index >= detailModel.count)
            return
        editSession.begin(index, "weight", field)
        selectedIndex = index
    }

    function _appendDigit(digit) { editSession.appendDigit(digit) }
    function _appendDot() { editSession.appendDot() }
    function _backspace() { editSession.backspace() }

    function _commitEdit(skipClose) {
        editSession.commit()
        if (!skipClose)
            weightKeypad.close()
    }

    // The ticket's rule for a committed weight: an empty or unreadable text
    // clears weight and total.
    function _writeEdit(index, text) {
        if (index >= detailModel.count)
            return
        if (text.length === 0 || isNaN(Number(text))) {
            detailModel.setProperty(index, "weight", "")
            detailModel.setProperty(index, "total", "")
        } else {
            _applyWeightToIndex(index, Number(text))
        }
    }

    function _cellText(index, stored) {
        return editSession.cellText(index, "weight", stored)
    }

    // ---- batch stock-in and stock-out ------------------------------------

    function submitAddInventoryAll() {
        _runBatch(true)
    }

    function submitOutInventoryAll() {
        _runBatch(false)
    }

    // Each row is booked in a transaction of its own with its log row; a
    // refused row leaves the others booked. The booked rows leave the
    // ticket; refused and skipped rows stay. The operator is told the counts.
    function _runBatch(stockIn) {
        _commitEdit(true)
        if (_submitting || detailModel.count === 0)
            return
        _submitHasSuccess = false
        _submitting = true
        const outcome = { booked: 0, refused: 0, firstRefusal: "" }
        const bookedRows = []
        for (let i = 0; i < detailModel.count; ++i) {
            const result = stockIn ? _submitAddInventoryAt(i) : _submitSubInventoryAt(i)
            if (result.booked) {
                outcome.booked += 1
                bookedRows.push(i)
            } else if (result.refusal) {
                if (outcome.refused === 0)
                    outcome.firstRefusal = result.refusal
                outcome.refused += 1
            }
        }
        for (let j = bookedRows.length - 1; j >= 0; --j)
            deleteItem(bookedRows[j])
        _submitting = false
        const told = StockTicket.summary(stockIn ? qsTr("入库") : qsTr("出库"), outcome.booked,
                                         outcome.refused, outcome.firstRefusal)
        messagePopup.notify(told.text, told.type)
        if (_submitHasSuccess)
            inventoryChanged()
    }

    function _submitAddInventoryAt(index) {
        return _bookRow(index, qsTr("入库"), "addInventory")
    }

    function _submitSubInventoryAt(index) {
        return _bookRow(index, qsTr("出库"), "subInventory")
    }

    // callName: the LocalDatabase call that books the movement.
    function _bookRow(index, actionText, callName) {
        const row = detailModel.get(index)
        const plan = StockTicket.booking(row.productId, row.weight, actionText)
        if (!plan.book)
            return { booked: false, refusal: plan.refusal }
        if (LocalDatabase[callName](Number(row.productId), plan.quantity)) {
            _submitHasSuccess = true
            return { booked: true, refusal: "" }
        }
        console.log(callName + " failed: " + LocalDatabase.lastError)
        return { booked: false, refusal: LocalDatabase.lastError }
    }

    implicitHeight: 360
    Layout.margins: 10
    color: Material.background
    radius: 8
    border.width: 1
    border.color: Material.dividerColor
    clip: true

    ListModel {
        id: detailModel
    }

    // Wider than a plain toast: after a batch it carries both counts and the
    // first refusal's reason, which must not be cut off.
    Message {
        id: messagePopup
        objectName: "messagePopup"
        width: Math.max(120, Math.min(520, (parent ? parent.width : 0) - 40))
    }

    NumericKeypadPopup {
        id: weightKeypad
        objectName: "weightKeypad"
    }

    KeypadEditSession {
        id: editSession
        keypad: weightKeypad
        startText: function(index, field) { return root.detailModel.get(index).weight }
        onCommitted: function(index, field, text) { root._writeEdit(index, text) }
    }

    ConfirmDialog {
        id: batchInDialog
        objectName: "batchInDialog"
        title: qsTr("确定操作")
        message: qsTr("请确定是否将所有条目批量入库？")
        onConfirmed: root.submitAddInventoryAll()
    }

    ConfirmDialog {
        id: batchOutDialog
        objectName: "batchOutDialog"
        title: qsTr("确认操作")
        message: qsTr("请确定将所有商品批量出库？")
        onConfirmed: root.submitOutInventoryAll()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TicketHeader {
            objectName: "ticketHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            Layout.fillHeight: false
            columnWidths: root.columnWidths
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Material.dividerColor
        }

        ListView {
            id: listView
            objectName: "listView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: detailModel
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: InventoryDetailRow {
                width: listView.width
                ticket: root
            }
        }

        InventoryActionBar {
            objectName: "actionBar"
            Layout.fillWidth: true
            ticket: root
            onInRequested: batchInDialog.open()
            onOutRequested: batchOutDialog.open()
        }
    }
}
