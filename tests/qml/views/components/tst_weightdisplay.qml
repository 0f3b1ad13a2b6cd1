import QtQuick
import QtTest
import Tarvos

// The weight card: the unit from the settings, the weight text, the badge and
// the buttons without an open port (the port itself: tst_weightdisplay_serial).
TestCase {
    id: testCase
    name: "WeightDisplay"
    when: windowShown
    // TestCase hides itself; the items under test must be visible to lay out.
    visible: true
    width: 700
    height: 200

    Component {
        id: displayComponent
        WeightDisplay {
            width: 640
            height: 170
        }
    }

    SignalSpy { id: zeroSpy; signalName: "zeroRequested" }
    SignalSpy { id: tareSpy; signalName: "tareRequested" }

    function init() {
        SettingsStore.remove("scale/unit")
    }

    function createDisplay(properties) {
        var display = createTemporaryObject(displayComponent, testCase, properties || {})
        verify(display)
        return display
    }

    function child(display, name) {
        var item = findChild(display, name)
        verify(item, name)
        return item
    }

    function test_unitFromTheSettings_data() {
        return [
            { tag: "absent", stored: undefined, unit: "公斤" },
            { tag: "0", stored: 0, unit: "公斤" },
            { tag: "1", stored: 1, unit: "斤" },
            { tag: "text 1", stored: "1", unit: "斤" },
            { tag: "2", stored: 2, unit: "公斤" },
            { tag: "kg", stored: "kg", unit: "公斤" },
            { tag: "true", stored: true, unit: "公斤" }
        ]
    }

    function test_unitFromTheSettings(row) {
        if (row.stored !== undefined)
            SettingsStore.setValue("scale/unit", row.stored)
        var display = createDisplay()
        compare(display.displayUnitText, row.unit)
        compare(child(display, "unitLabel").text, row.unit)
    }

    // A change in the scale set-up relabels the card at once; the number stays.
    function test_unitFollowsChangesAndRemoval() {
        var display = createDisplay({ weightValue: 1.5, fractionDigits: 3 })
        var text = child(display, "weightText").text
        SettingsStore.setValue("scale/unit", 1)
        compare(display.displayUnitText, "斤")
        compare(child(display, "weightText").text, text)
        SettingsStore.setValue("other/key", 0)
        compare(display.displayUnitText, "斤")
        SettingsStore.remove("scale/unit")
        compare(display.displayUnitText, "公斤")
        verify(display.displayUnitText !== "")
    }

    function test_weightText_data() {
        var point = Qt.locale().decimalPoint
        var grouping = (Qt.locale().numberOptions & Locale.OmitGroupSeparator) ? "" : Qt.locale().groupSeparator
        return [
            { tag: "three decimals", value: 1.5, digits: 3, text: "1" + point + "500" },
            { tag: "no decimals", value: 0.04, digits: 0, text: "0" },
            { tag: "thousands", value: 1234.5, digits: 1, text: "1" + grouping + "234" + point + "5" },
            { tag: "negative", value: -2.25, digits: 2, text: "-2" + point + "25" },
            { tag: "negative digits show none", value: 7.6, digits: -2, text: "8" }
        ]
    }

    function test_weightText(row) {
        var display = createDisplay({ weightValue: row.value, fractionDigits: row.digits })
        compare(child(display, "weightText").text, row.text)
        compare(display.displayWeight, row.value)
    }

    function test_badgeHiddenKeepsTheUnit() {
        var display = createDisplay({ stableText: "超载", badgeColor: "#E53935" })
        var badge = child(display, "statusBadge")
        verify(badge.visible)
        compare(child(display, "statusBadgeText").text, "超载")
        compare(badge.color, Qt.color("#E53935"))
        display.stable = false
        verify(!badge.visible)
        verify(child(display, "unitLabel").visible)
    }

    // Without an open port nothing is sent, a warning names the command and
    // the click still reports itself.
    function test_buttonsWithoutAPort_data() {
        return [
            { tag: "zero", button: "zeroButton", spy: zeroSpy, command: "AT\\+ZERO" },
            { tag: "tare", button: "tareButton", spy: tareSpy, command: "AT\\+TARE" }
        ]
    }

    function test_buttonsWithoutAPort(row) {
        var display = createDisplay()
        row.spy.target = display
        row.spy.clear()
        ignoreWarning(new RegExp("^\\[Tarvos\\] 串口未连接，无法发送指令: " + row.command + "\\r$"))
        mouseClick(child(display, row.button))
        compare(row.spy.count, 1)
    }

    function test_commandsRefusedWithoutAnOpenPort() {
        var display = createDisplay()
        ignoreWarning(/串口未连接/)
        verify(!display.doTare())
        ignoreWarning(/串口未连接/)
        display.serialPort = createTemporaryQmlObject("import Tarvos; SerialPortManager {}", testCase)
        verify(!display.doZero())
        verify(!display._sendAtCommand(""))
    }
}
