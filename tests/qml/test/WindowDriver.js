.pragma library

// Helpers shared by the tests of the developer windows; `test` is the
// calling TestCase, whose events they send.

// The picture root of a window: the window's own root item, so the header,
// the footer and open pop-ups are in the picture too.
function rootItem(window) {
    const content = window.contentItem
    return content.parent ? content.parent : content
}

// The log lines of an event log without their time stamps.
function logLines(text) {
    return text.split("\n")
        .filter(line => line.length > 0)
        .map(line => line.replace(/^\[\d\d:\d\d:\d\d\] /, ""))
}

// Focuses a text field or area by a click (unless it has the focus) and
// types the keys: characters of strings one by one, numbers as key codes.
function typeKeys(test, item, keys) {
    if (!item.activeFocus) {
        test.mouseClick(item)
        test.tryCompare(item, "activeFocus", true)
    }
    for (const key of keys) {
        if (typeof key === "number") {
            test.keyClick(key)
            continue
        }
        for (const character of key)
            test.keyClick(character)
    }
}

// Replaces the text of a field by typing, as a user does.
function replaceText(test, field, text) {
    test.mouseClick(field)
    test.tryCompare(field, "activeFocus", true)
    field.selectAll()
    test.keyClick(Qt.Key_Delete)
    typeKeys(test, field, [text])
    test.compare(field.text, text)
}

// Opens a combo box's list and taps the entry with this text.
function pick(test, box, text) {
    // A list read off the GUI thread (the serial ports) arrives a little later.
    test.tryVerify(() => box.find(text) >= 0, 5000, text + " is listed")
    const index = box.find(text)
    test.mouseClick(box)
    test.tryCompare(box.popup, "opened", true)
    const list = box.popup.contentItem
    list.positionViewAtIndex(index, 1 /* ListView.Center */)
    let entry = null
    test.tryVerify(() => (entry = list.itemAtIndex(index)) !== null)
    test.mouseClick(entry)
    test.tryCompare(box.popup, "visible", false)
    test.compare(box.currentText, text)
}

// Latin-1 text (bytes as the scripted scale reports them) as upper-case hex
// pairs separated by spaces: "01 02 0D".
function hexOf(text) {
    const pairs = []
    for (let i = 0; i < text.length; ++i) {
        const code = text.charCodeAt(i)
        pairs.push((code < 16 ? "0" : "") + code.toString(16).toUpperCase())
    }
    return pairs.join(" ")
}
