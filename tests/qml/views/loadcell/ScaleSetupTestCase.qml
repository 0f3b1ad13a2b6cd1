import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures

// What the scale set-up tests share: a scripted scale on a socat pty listed
// through the port-list seam, the application's kind of serial connection,
// the dialog over a 1280 × 720 page as the home page hosts it, and the
// operator's gestures on its controls.
TestCase {
    id: testCase

    required property Item page
    property ScriptedScale scale: null
    property SerialPortManager manager: null
    property ScaleSensorConfig dialog: null
    // A port that is listed but cannot be opened.
    readonly property string absentPort: "ttyLumiroAbsent"
    property var _listedPorts: []

    when: windowShown

    Component { id: scaleComponent; ScriptedScale {} }
    Component { id: managerComponent; SerialPortManager {} }
    Component { id: dialogComponent; ScaleSensorConfig {} }

    function init() {
        SettingsStore.clear()
        listPorts([])
        scale = null
        manager = null
        dialog = null
    }

    function startScale(switches) {
        scale = createTemporaryObject(scaleComponent, testCase)
        verify(scale.start(), scale.lastError)
        verify(scale.configure(switches || {}))
        listPorts([absentPort])
        return scale
    }

    // The ports listed besides those of running scripted scales.
    function listPorts(names) {
        _listedPorts.forEach(name => FixturePorts.remove(name))
        _listedPorts = names
        names.forEach(name => FixturePorts.add(name))
    }

    function choosePort(combo, name) {
        // A refreshed list arrives a little later.
        tryVerify(() => combo.find(name) >= 0, 5000, name + " is not listed")
        chooseEntry(combo, combo.find(name))
    }

    function makeManager() {
        manager = createTemporaryObject(managerComponent, testCase)
        // The port list is read off the GUI thread: wait for the first one.
        tryCompare(manager, "portListReady", true)
        return manager
    }

    function connectManager() {
        verify(manager.connectSerialPort(scale.portPath, 115200, 8, 0, 1, 0), manager.statusMessage)
    }

    // The dialog as the home page makes it: once, over its page.
    function makeDialog() {
        if (!manager)
            makeManager()
        dialog = createTemporaryObject(dialogComponent, page, { serialPort: manager, parent: page })
        verify(dialog)
        return dialog
    }

    function openDialog() {
        dialog.open()
        tryCompare(dialog, "opened", true)
    }

    function closeDialog() {
        dialog.close()
        tryCompare(dialog, "visible", false)
    }

    function child(name) {
        const item = findChild(dialog.contentItem, name)
        verify(item, "no item " + name)
        return item
    }

    function panelChild(panelName, name) {
        const item = findChild(child(panelName), name)
        verify(item, "no item " + name + " in " + panelName)
        return item
    }

    // A dialog of the calibration wizard: they live in the window's overlay.
    function wizardDialog(name) {
        return child(name)
    }

    // Waits for the read-back that the last opening or connection started:
    // it ends with automatic upload switched back on. Clear the scale's log
    // before starting it.
    function waitForReadback() {
        const form = child("scaleParameters")
        tryVerify(() => scale.received.endsWith("AT+BAUD?\rAT+AUTO=1\r") && !form._bootstrapRunning, 20000,
                  "read-back did not end: " + JSON.stringify(scale.received))
    }

    // Scrolls the dialog's column, as the operator would, until the item is
    // in view; items outside the column (the wizard's dialogs) stay as they are.
    function reveal(item) {
        const area = findChild(dialog.contentItem, "scrollArea")
        let inColumn = false
        for (let p = item.parent; p; p = p.parent)
            inColumn = inColumn || p === area.contentItem
        if (!inColumn)
            return
        const top = item.mapToItem(area.contentItem, 0, 0).y
        if (top >= area.contentY && top + item.height <= area.contentY + area.height)
            return
        area.contentY = Math.max(0, Math.min(top - 20, area.contentHeight - area.height))
    }

    function click(item) {
        verify(item.visible, "not visible: " + item.objectName)
        reveal(item)
        mouseClick(item)
    }

    // Opens the drop-down with the mouse and clicks the entry.
    function chooseEntry(combo, index) {
        click(combo)
        tryCompare(combo.popup, "opened", true)
        const view = combo.popup.contentItem
        view.positionViewAtIndex(index, ListView.Contain)
        let entry = null
        tryVerify(() => (entry = view.itemAtIndex(index)) !== null)
        mouseClick(entry)
        tryCompare(combo.popup, "visible", false)
    }

    function typeText(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }

    // The bytes the scale has received since the log was last cleared.
    function waitForReceived(bytes, timeout) {
        tryVerify(() => scale.received === bytes, timeout || 5000,
                  "scale received " + JSON.stringify(scale.received) + ", expected " + JSON.stringify(bytes))
    }
}
