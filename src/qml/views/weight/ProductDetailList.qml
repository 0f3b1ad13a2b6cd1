import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The weighing ticket: one row per picked product. The operator selects a
// row, weighs or accumulates the scale's reading into it, corrects weights and
// prices on the keypad, swipes rows away and prints their labels
// (TicketPrinter). The rows live only as long as the weighing area.
Rectangle {
    id: root

    property var weightDisplay: null
    property var printServiceRef: null
    // The scale's state: a reading is only taken from a connected scale that
    // reports neither an error nor overload.
    property bool scaleConnected: false
    property string scaleStatusCode: ""
    property bool scaleOverload: false
    property int selectedId: -1
    property int selectedIndex: -1
    property var columnWidths: [200, 80, 60, 80, 80]
    property int actionButtonWidth: 76
    property int actionButtonHeight: 32
    property int actionButtonSpacing: 8
    property int _nextId: 1
    // The cell being edited on the keypad.
    property alias _editingIndex: editSession.index
    property alias _editingField: editSession.field
    property alias _editingText: editSession.text
    // The row whose delete action is open; kept for the record only.
    property int _swipedItemId: -1

    readonly property alias productModel: productModel
    readonly property alias listView: listView
    readonly property alias weightKeypad: weightKeypad
    readonly property alias messagePopup: messagePopup

    implicitHeight: 360
    Layout.margins: 10
    color: Material.background
    radius: 4
    border.width: 1
    border.color: Material.dividerColor

    onSelectedIdChanged: {
        selectedIndex = selectedId < 0 ? -1 : _findItemIndexById(selectedId)
        if (_swipedItemId >= 0 && _swipedItemId !== selectedId)
            _swipedItemId = -1
    }

    // ---- rows -------------------------------------------------------------

    function _findItemIndexById(itemId) {
        for (var i = 0; i < productModel.count; ++i) {
            if (productModel.get(i).itemId === itemId)
                return i
        }
        return -1
    }

    function _findProductIndex(productId) {
        var wanted = String(productId)
        for (var i = 0; i < productModel.count; ++i) {
            if (String(productModel.get(i).productId) === wanted)
                return i
        }
        return -1
    }

    function _select(index) {
        var itemId = productModel.get(index).itemId
        selectedId = itemId
        selectedIndex = index
    }

    function _selectedItem() {
        if (selectedIndex >= 0 && selectedIndex < productModel.count
                && productModel.get(selectedIndex).itemId === selectedId)
            return productModel.get(selectedIndex)
        var index = _findItemIndexById(selectedId)
        if (index < 0)
            return null
        selectedIndex = index
        return productModel.get(index)
    }

    // A plain copy of a row, which outlives the row's removal.
    function _rowAt(index) {
        var row = productModel.get(index)
        return { itemId: row.itemId, productId: row.productId, name: row.name, weight: row.weight,
                 unit: row.unit, price: row.price, total: row.total }
    }

    function _rows() {
        var rows = []
        for (var i = 0; i < productModel.count; ++i)
            rows.push(_rowAt(i))
        return rows
    }

    function addProduct(productId, name, weight, unit, price) {
        var priceValue = TwoDecimals.toNumber(price)
        var existing = _findProductIndex(productId)
        if (existing >= 0) {
            _select(existing)
            Qt.callLater(_centreSelectedRow)
            return
        }
        var hasWeight = weight !== undefined && weight !== null && weight !== ""
        var weightValue = hasWeight ? TwoDecimals.toNumber(weight) : 0
        var total = weightValue * priceValue
        if (!TwoDecimals.fits(priceValue) || !TwoDecimals.fits(weightValue) || !TwoDecimals.fits(total)) {
            _showMessage(qsTr("数值超出范围，未添加"), "warning")
            return
        }
        var itemId = _nextId
        _nextId = itemId + 1
        productModel.append({
            itemId: itemId,
            productId: productId,
            name: name === undefined || name === null ? "" : String(name),
            weight: hasWeight ? TwoDecimals.format(weightValue) : "",
            unit: unit === undefined || unit === null ? "" : String(unit),
            price: TwoDecimals.format(priceValue),
            total: TwoDecimals.format(total)
        })
        _select(productModel.count - 1)
        Qt.callLater(_scrollToEnd)
    }

    function _centreSelectedRow() {
        if (selectedIndex >= 0 && selectedIndex < listView.count)
            listView.positionViewAtIndex(selectedIndex, ListView.Center)
    }

    function _scrollToEnd() {
        if (listView.count > 0)
            listView.positionViewAtIndex(listView.count - 1, ListView.Contain)
    }

    // Both return false, leaving the row unchanged, when the new value or the
    // total it gives cannot be held as a two-decimal amount.
    function _applyWeightToIndex(index, weightValue) {
        if (index < 0 || index >= productModel.count)
            return false
        var texts = WeighingRules.withWeight(weightValue, productModel.get(index).price)
        if (!texts)
            return false
        productModel.setProperty(index, "weight", texts.weight)
        productModel.setProperty(index, "total", texts.total)
        return true
    }

    function _applyPriceToIndex(index, priceValue) {
        if (index < 0 || index >= productModel.count)
            return false
        var texts = WeighingRules.withPrice(priceValue, productModel.get(index).weight)
        if (!texts)
            return false
        productModel.setProperty(index, "price", texts.price)
        productModel.setProperty(index, "total", texts.total)
        return true
    }

    function weighSelected(itemId) {
        _takeReading(itemId, false)
    }

    function accumulateSelected(itemId) {
        _takeReading(itemId, true)
    }

    // A weight below zero (a tare with the pan emptied) is never sold.
    function _takeReading(itemId, accumulate) {
        _commitEdit()
        var index = _findItemIndexById(itemId)
        var taken = WeighingRules.readingFor(weightDisplay, index >= 0 ? productModel.get(index) : null, {
            connected: scaleConnected, statusCode: scaleStatusCode, overload: scaleOverload,
            refuseNegative: true
        }, accumulate)
        if (!taken)
            return
        if (taken.refusal) {
            _showMessage(taken.refusal, "warning")
            return
        }
        if (!_applyWeightToIndex(index, taken.value)) {
            _showMessage(qsTr("数值超出范围，未修改"), "warning")
            return
        }
        _select(index)
    }

    function deleteItem(itemId) {
        var index = _findItemIndexById(itemId)
        if (index < 0)
            return
        _swipedItemId = -1
        editSession.rowRemoved(index)
        productModel.remove(index)
        if (itemId === selectedId) {
            selectedId = -1
            selectedIndex = -1
        } else {
            selectedIndex = _findItemIndexById(selectedId)
        }
    }

    // ---- keypad editing ---------------------------------------------------

    function _startText(index, fieldName) {
        return fieldName === "weight" ? productModel.get(index).weight : ""
    }

    function _beginEdit(index, fieldName, field) {
        if (index < 0 || index >= productModel.count)
            return
        editSession.begin(index, fieldName, field)
        _select(index)
    }

    function _appendDigit(digit) { editSession.appendDigit(digit) }
    function _appendDot() { editSession.appendDot() }
    function _backspace() { editSession.backspace() }
    function _commitEdit() { editSession.commit() }

    function _cellText(index, fieldName, stored) {
        return editSession.cellText(index, fieldName, stored)
    }

    // The ticket's rule for a committed cell: closing the keypad without
    // typing leaves the cell as it was; an empty or unreadable text empties
    // the weight or zeroes the price; the total follows.
    function _writeEdit(index, field, text, typed) {
        if (!typed || index >= productModel.count)
            return
        var value = Number(text)
        if (text.length === 0 || isNaN(value)) {
            if (field === "price")
                productModel.setProperty(index, "price", "0.00")
            else
                productModel.setProperty(index, "weight", "")
            productModel.setProperty(index, "total", "0.00")
            return
        }
        var applied = field === "price" ? _applyPriceToIndex(index, value) : _applyWeightToIndex(index, value)
        if (!applied)
            _showMessage(qsTr("数值超出范围，未修改"), "warning")
    }

    // ---- printing ---------------------------------------------------------

    function printSelected() {
        _commitEdit()
        printer.printSelected()
    }

    function _showMessage(message, type) {
        messagePopup.notify(message === undefined || message === null ? "" : message,
                            type ? type : "warning")
    }

    TicketPrinter {
        id: printer
        ticket: root
    }

    ListModel {
        id: productModel
        // Product ids are kept as the picker gave them, number or text.
        dynamicRoles: true
    }

    Message {
        id: messagePopup
        objectName: "messagePopup"
    }

    NumericKeypadPopup {
        id: weightKeypad
        objectName: "weightKeypad"
    }

    KeypadEditSession {
        id: editSession
        keypad: weightKeypad
        startText: root._startText
        onCommitted: function(index, field, text, typed) { root._writeEdit(index, field, text, typed) }
    }

    // ---- look -------------------------------------------------------------

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        TicketHeader {
            objectName: "ticketHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            // Its cells fill its height, which a layout would otherwise
            // take as a wish to grow.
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
            model: productModel
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: TicketRow {
                width: listView.width
                ticket: root
            }
        }

        TicketActionBar {
            objectName: "actionBar"
            Layout.fillWidth: true
            ticket: root
        }
    }
}
