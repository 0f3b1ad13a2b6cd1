import QtQuick
import QtTest
import Tarvos

// The weighing ticket: rows, weighing, keypad editing and swiping, driven
// through its fields and buttons.
TestCase {
    id: testCase
    name: "ProductDetailList"
    when: windowShown
    // TestCase hides itself; the items under test must be visible to lay out.
    visible: true
    // The window and the ticket's place in it as in the weighing area, so
    // the keypad pop-up opens where it does there.
    width: 1280
    height: 720

    Component {
        id: ticketComponent
        ProductDetailList {
            y: 190
            width: 520
            height: 500
        }
    }

    // What the ticket reads of a weight display.
    Component {
        id: displayComponent
        QtObject {
            property string displayUnitText: "公斤"
            property real displayWeight: 1.5
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function signalSpy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    property var ticket: null
    property var display: null

    function init() {
        display = createTemporaryObject(displayComponent, testCase)
        ticket = createTemporaryObject(ticketComponent, testCase,
                                       { weightDisplay: display, scaleConnected: true })
        verify(ticket)
    }

    function cleanup() {
        if (ticket && ticket.weightKeypad.opened)
            ticket.weightKeypad.close()
    }

    function row(index) {
        return ticket.productModel.get(index)
    }

    function rowItem(itemId) {
        var item = null
        tryVerify(function() { item = findChild(ticket, "ticketRow" + itemId); return item !== null },
                  5000, "row " + itemId)
        return item
    }

    function button(name) {
        var item = findChild(ticket, name)
        verify(item, name)
        return item
    }

    function tapCell(itemId, field) {
        var cell = findChild(rowItem(itemId), field)
        verify(cell, field)
        mouseClick(cell)
        tryCompare(ticket.weightKeypad, "opened", true)
    }

    // Keys of the keypad pop-up, clicked: digits, "." and "<" for backspace.
    function typeKeys(keys) {
        for (var i = 0; i < keys.length; ++i) {
            var id = keys[i] === "<" ? "backspace" : keys[i]
            var key = findChild(ticket.weightKeypad.contentItem, "key_" + id)
            verify(key, "key " + id)
            mouseClick(key)
        }
    }

    // The pop-up's close button; Escape when asked.
    function closeKeypad(byEscape) {
        if (byEscape)
            keyClick(Qt.Key_Escape)
        else
            mouseClick(findChild(ticket.weightKeypad.contentItem, "closeButton"))
        // Hosts commit on `closed`, which follows the closing transition.
        tryCompare(ticket.weightKeypad, "visible", false)
    }

    function fieldText(itemId, field) {
        return findChild(rowItem(itemId), field).text
    }

    function compareRow(index, expected) {
        for (var key in expected)
            compare(row(index)[key], expected[key], "row " + index + " " + key)
    }

    // ---- rows -------------------------------------------------------------

    function test_addProduct_appendsAnUnweighedSelectedRow() {
        ticket.addProduct(7, "苹果", "", "斤", 6.8)
        compare(ticket.productModel.count, 1)
        compareRow(0, { itemId: 1, productId: 7, name: "苹果", weight: "", unit: "斤", price: "6.80", total: "0.00" })
        compare(ticket.selectedId, 1)
        compare(ticket.selectedIndex, 0)
        verify(button("weighButton").enabled)
    }

    function test_addProduct_priceThatIsNotANumberIsZero() {
        ticket.addProduct(8, "袋", "", "", "abc")
        compareRow(0, { price: "0.00", total: "0.00" })
    }

    // Ids 5 and "5" are one product; the existing row keeps its own texts.
    function test_rePick_selectsTheExistingRow() {
        ticket.addProduct(5, "苹果", "", "斤", 6.8)
        ticket.addProduct(6, "香蕉", "", "斤", 3)
        compare(ticket.selectedId, 2)
        ticket.addProduct("5", "别的", "", "公斤", 99)
        compare(ticket.productModel.count, 2)
        compare(ticket.selectedId, 1)
        compare(ticket.selectedIndex, 0)
        compareRow(0, { name: "苹果", unit: "斤", price: "6.80" })
    }

    function test_rePick_centresTheRow() {
        for (var i = 1; i <= 30; ++i)
            ticket.addProduct(i, "商品" + i, "", "斤", 1)
        tryCompare(ticket.listView, "atYEnd", true)
        ticket.addProduct(1, "", "", "", 0)
        compare(ticket.selectedIndex, 0)
        tryCompare(ticket.listView, "atYBeginning", true)
    }

    // A catalogue price no amount can hold adds no row; weighing that would
    // give such a total leaves the row as it was.
    function test_amountsBeyondTheLimitFromOutside() {
        ticket.addProduct(1, "金", "", "克", 1e13)
        compare(ticket.productModel.count, 0)
        tryCompare(ticket.messagePopup, "opened", true)
        compare(ticket.messagePopup.type, "warning")
        ticket.addProduct(2, "金", "", "克", 1e10)
        mouseClick(button("weighButton"))
        compareRow(0, { weight: "", total: "0.00" })
        compare(ticket.messagePopup.messageText, "数值超出范围，未修改")
    }

    function test_namesArePlainText() {
        ticket.addProduct(1, "<b>苹果</b>", "", "斤", 1)
        var name = findChild(rowItem(1), "nameText")
        compare(name.text, "<b>苹果</b>")
        compare(name.textFormat, Text.PlainText)
    }

    // ---- weighing ---------------------------------------------------------

    function test_weigh_convertsIntoTheRowsUnit_data() {
        return [
            { tag: "斤", displayUnit: "公斤", value: 1.5, unit: "斤", weight: "3.00" },
            { tag: "克", displayUnit: "公斤", value: 1.5, unit: "克", weight: "1500.00" },
            { tag: "g", displayUnit: "公斤", value: 1.5, unit: "g", weight: "1500.00" },
            { tag: "公斤", displayUnit: "公斤", value: 1.5, unit: "公斤", weight: "1.50" },
            { tag: "千克", displayUnit: "公斤", value: 1.5, unit: "千克", weight: "1.50" },
            { tag: "KG", displayUnit: "公斤", value: 1.5, unit: "KG", weight: "1.50" },
            { tag: "empty", displayUnit: "公斤", value: 1.5, unit: "", weight: "1.50" },
            { tag: "箱", displayUnit: "公斤", value: 1.5, unit: "箱", weight: "1.50" },
            { tag: "斤 display", displayUnit: "斤", value: 3, unit: "公斤", weight: "1.50" },
            { tag: "empty pan", displayUnit: "公斤", value: 0, unit: "斤", weight: "0.00" }
        ]
    }

    function test_weigh_convertsIntoTheRowsUnit(data) {
        display.displayUnitText = data.displayUnit
        display.displayWeight = data.value
        ticket.addProduct(1, "苹果", "", data.unit, 2)
        mouseClick(button("weighButton"))
        compare(row(0).weight, data.weight)
        compare(row(0).total, (Number(data.weight) * 2).toFixed(2))
        compare(fieldText(1, "weightField"), data.weight)
    }

    function test_accumulate_addsTheReading() {
        ticket.addProduct(1, "苹果", "", "斤", 2)
        mouseClick(button("accumulateButton"))
        compareRow(0, { weight: "3.00", total: "6.00" })
        display.displayWeight = 0.25
        mouseClick(button("accumulateButton"))
        compareRow(0, { weight: "3.50", total: "7.00" })
    }

    // 0.333 × 3 = 0.999 shows 1.00; the price 3 again multiplies the stored
    // 0.33 and shows 0.99.
    function test_totalsUseTheExactNewValue() {
        display.displayWeight = 0.333
        ticket.addProduct(1, "苹果", "", "公斤", 3)
        mouseClick(button("weighButton"))
        compareRow(0, { weight: "0.33", total: "1.00" })
        tapCell(1, "priceField")
        typeKeys("3")
        closeKeypad()
        compareRow(0, { price: "3.00", total: "0.99" })
    }

    // An overloaded or failing scale, or none at all, gives no weight; an
    // unstable one does.
    function test_weigh_refusesAReadingTheScaleDoesNotVouchFor_data() {
        return [
            { tag: "disconnected", connected: false, status: "ST", overload: false, button: "weighButton", text: "称重传感器未连接，无法称重" },
            { tag: "overload", connected: true, status: "ST", overload: true, button: "weighButton", text: "称重传感器超载，无法称重" },
            { tag: "error", connected: true, status: "F", overload: false, button: "accumulateButton", text: "称重传感器异常，无法累加" },
            { tag: "accumulate disconnected", connected: false, status: "", overload: false, button: "accumulateButton", text: "称重传感器未连接，无法累加" },
            { tag: "unstable", connected: true, status: "US", overload: false, button: "weighButton", text: "" },
            // A tare taken and the pan emptied: nothing below zero is sold.
            { tag: "negative", connected: true, status: "ST", overload: false, button: "weighButton",
              reading: -0.5, text: "重量为负，无法称重" },
            { tag: "negative accumulated", connected: true, status: "ST", overload: false,
              button: "accumulateButton", reading: -0.5, text: "重量为负，无法累加" }
        ]
    }

    function test_weigh_refusesAReadingTheScaleDoesNotVouchFor(data) {
        ticket.addProduct(1, "苹果", "", "斤", 2)
        if (data.reading !== undefined)
            display.displayWeight = data.reading
        ticket.scaleConnected = data.connected
        ticket.scaleStatusCode = data.status
        ticket.scaleOverload = data.overload
        mouseClick(button(data.button))
        if (data.text === "") {
            compare(row(0).weight, "3.00")
            return
        }
        compareRow(0, { weight: "", total: "0.00" })
        tryCompare(ticket.messagePopup, "opened", true)
        compare(ticket.messagePopup.messageText, data.text)
        compare(ticket.messagePopup.type, "warning")
    }

    function test_weigh_withoutADisplayWarns() {
        ticket.addProduct(1, "苹果", "", "斤", 2)
        ticket.weightDisplay = null
        ignoreWarning("[Tarvos] 未绑定 WeightDisplay，无法回填称重值")
        ticket.weighSelected(1)
        ignoreWarning("[Tarvos] 未绑定 WeightDisplay，无法累加称重值")
        ticket.accumulateSelected(1)
        compare(row(0).weight, "")
    }

    function test_weigh_unknownRowDoesNothing() {
        ticket.addProduct(1, "苹果", "", "斤", 2)
        ticket.weighSelected(42)
        ticket.accumulateSelected(42)
        ticket.deleteItem(42)
        compareRow(0, { weight: "", total: "0.00" })
        compare(ticket.productModel.count, 1)
    }

    // ---- keypad editing ---------------------------------------------------

    function test_keypadEditing_data() {
        return [
            // The total multiplies the exact 1.502: 6.008.
            { tag: "digits append to the weight", field: "weightField", weighed: true, keys: "2", shown: "1.502", weight: "1.50", price: "4.00", total: "6.01" },
            { tag: "new weight", field: "weightField", weighed: false, keys: "2.25", shown: "2.25", weight: "2.25", price: "4.00", total: "9.00" },
            { tag: "dot on empty", field: "weightField", weighed: false, keys: ".5", shown: "0.5", weight: "0.50", price: "4.00", total: "2.00" },
            { tag: "second dot ignored", field: "priceField", weighed: true, keys: "1.2.5", shown: "1.25", weight: "1.50", price: "1.25", total: "1.88" },
            { tag: "price replaces", field: "priceField", weighed: true, keys: "10", shown: "10", weight: "1.50", price: "10.00", total: "15.00" },
            { tag: "backspace on empty", field: "priceField", weighed: true, keys: "<7", shown: "7", weight: "1.50", price: "7.00", total: "10.50" },
            // A cell typed empty again is an explicit clearing.
            { tag: "price typed empty", field: "priceField", weighed: true, keys: "5<", shown: "", weight: "1.50", price: "0.00", total: "0.00" },
            { tag: "weight typed empty", field: "weightField", weighed: true, keys: "<<<<", shown: "", weight: "", price: "4.00", total: "0.00" }
        ]
    }

    function test_keypadEditing(data) {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        if (data.weighed)
            mouseClick(button("weighButton"))
        tapCell(1, data.field)
        typeKeys(data.keys)
        compare(fieldText(1, data.field), data.shown)
        closeKeypad()
        compareRow(0, { weight: data.weight, price: data.price, total: data.total })
        compare(fieldText(1, data.field), data.field === "weightField" ? data.weight : data.price)
    }

    // One stray tap never changes a cell: closing the keypad without typing
    // keeps the price, the weight and the total.
    function test_closingWithoutTypingKeepsTheCell_data() {
        return [
            { tag: "price", field: "priceField", weighed: true, byEscape: false, weight: "1.50", price: "4.00", total: "6.00" },
            { tag: "price, Escape", field: "priceField", weighed: true, byEscape: true, weight: "1.50", price: "4.00", total: "6.00" },
            { tag: "weight", field: "weightField", weighed: true, byEscape: false, weight: "1.50", price: "4.00", total: "6.00" },
            { tag: "unweighed weight", field: "weightField", weighed: false, byEscape: true, weight: "", price: "4.00", total: "0.00" }
        ]
    }

    function test_closingWithoutTypingKeepsTheCell(data) {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        if (data.weighed)
            mouseClick(button("weighButton"))
        tapCell(1, data.field)
        compare(fieldText(1, data.field), data.field === "priceField" ? "" : data.weight)
        closeKeypad(data.byEscape)
        compareRow(0, { weight: data.weight, price: data.price, total: data.total })
    }

    // The pop-up's signals reaching the ticket while no cell is edited.
    function test_keysWithoutAnEditDoNothing() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.weightKeypad.numberPressed(1)
        ticket.weightKeypad.dotPressed()
        ticket.weightKeypad.backspacePressed()
        ticket.weightKeypad.closed()
        compareRow(0, { weight: "", price: "4.00" })
    }

    // Tapping another cell commits the first edit and keeps the keypad open.
    function test_switchingCellsCommitsThePreviousEdit() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.addProduct(2, "香蕉", "", "公斤", 2)
        tapCell(1, "priceField")
        typeKeys("5")
        ticket._beginEdit(1, "weight", findChild(rowItem(2), "weightField").input)
        compare(row(0).price, "5.00")
        compare(ticket.selectedId, 2)
        verify(ticket.weightKeypad.opened)
        typeKeys("2")
        closeKeypad()
        compareRow(1, { weight: "2.00", total: "4.00" })
    }

    // The same by taps: the tap on the second cell closes the keypad (a
    // press outside it), which commits, and opens it again at that cell.
    function test_tappingAnotherCellMovesTheEdit() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.addProduct(2, "香蕉", "", "公斤", 2)
        tapCell(1, "priceField")
        typeKeys("5")
        var closed = signalSpy(ticket.weightKeypad, "closed")
        mouseClick(findChild(rowItem(2), "weightField"))
        compare(row(0).price, "5.00")
        tryCompare(ticket.weightKeypad, "opened", true)
        // Opened again before its closing ended: no late `closed` ends the
        // new edit.
        compare(closed.count, 0)
        compare(ticket._editingIndex, 1)
        compare(ticket._editingField, "weight")
        typeKeys("3")
        compare(fieldText(2, "weightField"), "3")
        compare(closed.count, 0)
        closeKeypad()
        compare(closed.count, 1)
        compareRow(1, { weight: "3.00", total: "6.00" })
    }

    // A tap on the cell being edited starts the edit over: the typed text is
    // dropped, nothing is written, and the keypad stays at that cell. The
    // tap closes the keypad (a press outside it) before the cell sees it.
    function test_tapOnTheEditedCell_startsOver_data() {
        return [
            { tag: "weight", field: "weightField", keys: "99", start: "1.50", again: "<<<<3",
              kept: { weight: "1.50", price: "6.80", total: "10.20" },
              after: { weight: "3.00", total: "20.40" } },
            { tag: "price", field: "priceField", keys: "12", start: "", again: "3",
              kept: { weight: "1.50", price: "6.80", total: "10.20" },
              after: { price: "3.00", total: "4.50" } }
        ]
    }

    function test_tapOnTheEditedCell_startsOver(data) {
        ticket.addProduct(1, "苹果", "", "公斤", 6.8)
        mouseClick(button("weighButton"))
        compareRow(0, data.kept)
        tapCell(1, data.field)
        typeKeys(data.keys)
        var cell = findChild(rowItem(1), data.field)
        mouseClick(cell)
        compareRow(0, data.kept)
        compare(fieldText(1, data.field), data.start)
        compare(ticket._editingIndex, 0)
        tryCompare(ticket.weightKeypad, "opened", true)

        // Closed with no key pressed: the row is as it was.
        closeKeypad()
        compareRow(0, data.kept)

        // Started over and typed: the new text is taken.
        tapCell(1, data.field)
        typeKeys(data.keys)
        mouseClick(cell)
        typeKeys(data.again)
        closeKeypad()
        compareRow(0, data.after)
    }

    // A press on the edited cell that ends elsewhere is no tap: the keypad
    // has closed, and the typed text is committed.
    function test_pressOnTheEditedCellEndingElsewhere_commits() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        tapCell(1, "priceField")
        typeKeys("5")
        var cell = findChild(rowItem(1), "priceField")
        mousePress(cell)
        compare(row(0).price, "4.00", "not yet: the press may still be a tap")
        mouseMove(ticket, 5, 5)
        mouseRelease(ticket, 5, 5)
        tryCompare(ticket, "_editingIndex", -1)
        compareRow(0, { price: "5.00", total: "0.00" })
        tryCompare(ticket.weightKeypad, "visible", false)
    }

    // No cell takes more integer digits than an amount holds, and a value
    // whose total cannot be held leaves the row as it was.
    function test_amountsBeyondTheLimit() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        mouseClick(button("weighButton"))
        tapCell(1, "priceField")
        typeKeys("99999999999999999999999")
        compare(fieldText(1, "priceField"), "9999999999999")
        closeKeypad()
        compareRow(0, { price: "4.00", total: "6.00" })
        tryCompare(ticket.messagePopup, "opened", true)
        compare(ticket.messagePopup.type, "warning")
        tapCell(1, "priceField")
        typeKeys("999999999999")
        closeKeypad()
        compareRow(0, { price: "999999999999.00", total: "1499999999998.50" })
        verify(row(0).total.indexOf("e") < 0)
    }

    // ---- deleting ---------------------------------------------------------

    function swipeOpen(itemId) {
        var item = rowItem(itemId)
        mouseDrag(item, item.width - 20, item.height / 2, -150, 0)
        tryCompare(item.swipe, "position", -1)
        var action = findChild(item, "deleteAction")
        verify(action)
        return action
    }

    // Swiping the edited row away drops the typed text and closes the keypad;
    // the remaining rows keep their values.
    function test_swipeDeleteWhileEditing() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.addProduct(2, "香蕉", "", "公斤", 2)
        ticket.addProduct(3, "梨", "", "公斤", 3)
        tapCell(2, "priceField")
        typeKeys("8")
        var action = swipeOpen(2)
        compare(ticket._swipedItemId, 2)
        compare(ticket.selectedId, 2)
        mouseClick(action)
        compare(ticket.productModel.count, 2)
        tryCompare(ticket.weightKeypad, "visible", false)
        compare(ticket._editingIndex, -1)
        compareRow(0, { name: "苹果", price: "4.00" })
        compareRow(1, { name: "梨", price: "3.00" })
        compare(ticket.selectedId, -1)
        verify(!button("weighButton").enabled)
        verify(!button("accumulateButton").enabled)
    }

    // The edited row leaving by itself (a print removing it): the typed text
    // goes with it, nothing lands on another row, the keypad closes.
    function test_deletingTheEditedRowDropsTheEdit() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.addProduct(2, "香蕉", "", "公斤", 2)
        ticket.addProduct(3, "梨", "", "公斤", 3)
        tapCell(2, "priceField")
        typeKeys("8")
        ticket.deleteItem(2)
        compare(ticket._editingIndex, -1)
        tryCompare(ticket.weightKeypad, "visible", false)
        compareRow(0, { name: "苹果", price: "4.00" })
        compareRow(1, { name: "梨", price: "3.00" })
    }

    // A row leaving above the edited one (a print removing it) keeps the
    // edit on the same row.
    function test_deleteAboveTheEditedRowKeepsTheEdit() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.addProduct(2, "香蕉", "", "公斤", 2)
        ticket.addProduct(3, "梨", "", "公斤", 3)
        tapCell(3, "priceField")
        typeKeys("6")
        ticket.deleteItem(1)
        verify(ticket.weightKeypad.opened)
        compare(ticket._editingIndex, 1)
        compare(ticket.selectedId, 3)
        compare(ticket.selectedIndex, 1)
        typeKeys("5")
        closeKeypad()
        compareRow(0, { name: "香蕉", price: "2.00" })
        compareRow(1, { name: "梨", price: "65.00" })
    }

    function test_deletingRowsKeepsIdsAndHidesTheBar() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.addProduct(2, "香蕉", "", "公斤", 2)
        var bar = findChild(ticket, "actionBar")
        verify(bar.visible)
        compare(bar.height, 48)
        ticket.deleteItem(1)
        compare(ticket.selectedId, 2)
        compare(ticket.selectedIndex, 0)
        ticket.deleteItem(2)
        verify(!bar.visible)
        compare(bar.height, 0)
        ticket.addProduct(3, "梨", "", "公斤", 3)
        compare(row(0).itemId, 3)
        verify(bar.visible)
    }

    function test_pressingARowSelectsIt() {
        ticket.addProduct(1, "苹果", "", "公斤", 4)
        ticket.addProduct(2, "香蕉", "", "公斤", 2)
        mouseClick(findChild(rowItem(1), "nameText"))
        compare(ticket.selectedId, 1)
        compare(ticket.selectedIndex, 0)
        verify(findChild(rowItem(1), "selectionFrame").border.width === 2)
        verify(findChild(rowItem(2), "selectionFrame").border.width === 0)
    }
}
