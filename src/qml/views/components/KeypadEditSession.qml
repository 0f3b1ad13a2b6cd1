import QtQuick
import Tarvos

// One keypad edit of a screen's number cells: which cell is being edited, the
// text typed so far, and the moment the text is written back. The screen
// writes the cell by its own rule when `committed` is emitted.
//
// The edit is committed as soon as the keypad begins to close, not when its
// closing animation has ended: the tap outside that closes it may be on an
// action (print, weigh, book) whose handler runs during that animation and
// must already read the typed value. A press on the edited cell's own field
// closes the keypad too, but that tap starts the edit over: the typed text is
// dropped. The keypad closes before the field sees the press, so the session
// asks the keypad whether the press landed on its field, and holds the edit
// until the field's tap restarts it or the press ends without one.
QtObject {
    id: session

    // The NumericKeypadPopup whose keys edit the text.
    required property var keypad
    // The text an edit of a cell starts from: startText(index, field).
    property var startText: function(index, field) { return "" }

    // The row position and field of the cell being edited (-1 and "" when
    // none), the screen's own key of that row (0 when none) and the text.
    property int index: -1
    property string field: ""
    property var key: 0
    property string text: ""
    // Whether a key was pressed since the edit began.
    property bool typed: false
    readonly property bool active: index >= 0
    // The keypad closed under a press on the edited field that is still under
    // way: its tap starts the edit over; a press that ends without a tap
    // commits the edit.
    property bool _heldByPress: false

    // The edit's text, trimmed; `typed` false when no key was pressed.
    signal committed(int index, string field, string text, bool typed, var key)

    function isEditing(rowIndex, fieldName) {
        return index >= 0 && index === rowIndex && field === fieldName
    }

    // The text a cell shows: the typed text while it is being edited.
    function cellText(rowIndex, fieldName, stored) {
        return isEditing(rowIndex, fieldName) ? text : stored
    }

    // Starts editing a cell next to the tapped item. Another cell's open
    // edit is committed first and the keypad moves along; starting again on
    // the cell being edited drops the typed text and takes its start text
    // afresh. A row position of another key (the rows were read again) is
    // another cell.
    function begin(rowIndex, fieldName, anchorItem, rowKey) {
        const newKey = rowKey === undefined ? 0 : rowKey
        if (index >= 0 && !(index === rowIndex && field === fieldName && key === newKey))
            commit()
        index = rowIndex
        field = fieldName
        key = newKey
        text = String(startText(rowIndex, fieldName))
        typed = false
        _heldByPress = false
        keypad.openBelow(anchorItem)
    }

    // Writes the open edit back (through `committed`) and ends it; the
    // keypad stays as it is. Nothing happens without an open edit.
    function commit() {
        if (index < 0)
            return
        const edited = { index: index, field: field, text: text.trim(), typed: typed, key: key }
        end()
        committed(edited.index, edited.field, edited.text, edited.typed, edited.key)
    }

    // Ends the edit without writing it back.
    function end() {
        index = -1
        field = ""
        key = 0
        text = ""
        typed = false
        _heldByPress = false
    }

    function _keypadClosing() {
        if (active && keypad.pressIsOnAnchor())
            _heldByPress = true
        else
            commit()
    }

    function _pressFinished() {
        if (_heldByPress)
            commit()
    }

    // A row was removed from the screen's list: the edit of that row goes
    // with it (the keypad closes), an edit of a later row moves up with it.
    function rowRemoved(removedIndex) {
        if (index === removedIndex) {
            end()
            keypad.close()
        } else if (index > removedIndex) {
            index -= 1
        }
    }

    function appendDigit(digit) {
        if (index >= 0)
            _typed(KeypadText.appendDigit(text, digit))
    }

    function appendDot() {
        if (index >= 0)
            _typed(KeypadText.appendDot(text))
    }

    function backspace() {
        if (index >= 0)
            _typed(KeypadText.backspace(text))
    }

    function _typed(newText) {
        text = newText
        typed = true
    }

    property Connections _keypadConnections: Connections {
        target: session.keypad
        function onNumberPressed(number) { session.appendDigit(number) }
        function onDotPressed() { session.appendDot() }
        function onBackspacePressed() { session.backspace() }
        function onAboutToHide() { session._keypadClosing() }
    }

    property Connections _pressConnections: Connections {
        target: PointerPress
        function onFinished() { session._pressFinished() }
    }
}
