import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import "WindowDriver.js" as Driver
import "qrc:/qt/qml/Tarvos/test/EventLogLine.js" as EventLogLine

// The keypad and keyboard windows, embedded and as pop-ups, driven by taps:
// what each key writes into the text and into the event log.
Item {
    id: root
    width: 400
    height: 300

    Component { id: keypadWindow; NumericKeypadTest {} }
    Component { id: keyboardWindow; AlphabetKeyboardTest {} }
    Component { id: keypadPopupWindow; NumericKeypadPopupTest {} }
    Component { id: keyboardPopupWindow; AlphabetKeyboardPopupTest {} }

    TestCase {
        id: testCase
        name: "KeyboardWindows"
        when: windowShown

        property var window: null

        function open(component) {
            window = createTemporaryObject(component, root)
            verify(window)
            window.requestActivate()
            tryCompare(window, "active", true)
            verify(waitForRendering(window.contentItem))
            return window
        }

        function child(name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        function log() {
            return Driver.logLines(findChild(window.contentItem, "logArea").text)
        }

        function tapKeys(container, keys) {
            for (const key of keys) {
                const button = findChild(container, "key_" + key)
                verify(button, "key " + key)
                mouseClick(button)
            }
        }

        function popup() { return findChild(window, "keypadPopup") }

        function tapField(name) {
            mouseClick(child(name))
        }

        function test_logLines_areTimeStamped() {
            compare(EventLogLine.now(new Date(2026, 0, 2, 3, 4, 5)), "03:04:05")
            compare(EventLogLine.line("x", new Date(2026, 0, 2, 23, 59, 9)), "[23:59:09] x\n")
            open(keypadWindow)
            tapKeys(child("keypad"), ["7"])
            const text = findChild(window.contentItem, "logArea").text
            verify(/^\[\d\d:\d\d:\d\d\] keyPressed: 7\n$/.test(text), text)
        }

        function test_keypad_echoesAndLogsKeysOnly() {
            open(keypadWindow)
            compare(window.title, "NumericKeypad Test")
            tapKeys(child("keypad"), ["1", ".", "5"])
            compare(window.inputText, "1.5")
            compare(child("lengthLabel").text, "长度: 3")
            compare(log(), ["keyPressed: 1", "keyPressed: .", "keyPressed: 5"])
        }

        function test_keypad_keepsWhatIsTyped_andBackspaceOnEmpty() {
            open(keypadWindow)
            tapKeys(child("keypad"), ["0", "0", ".", ".", "backspace", "backspace", "backspace", "backspace", "backspace"])
            compare(window.inputText, "")
            compare(log().slice(4), ["keyPressed: backspace", "backspacePressed: <-",
                                     "keyPressed: backspace", "backspacePressed: <-",
                                     "keyPressed: backspace", "backspacePressed: <-",
                                     "keyPressed: backspace", "backspacePressed: <-",
                                     "keyPressed: backspace", "backspacePressed: <-"])
            mouseClick(child("copyButton"))
            mouseClick(child("clearInputButton"))
            compare(log().slice(-2), ["复制输入文本", "清空输入"])
            mouseClick(child("clearLogButton"))
            compare(log(), [])
        }

        function test_keyboard_mirrorsItsText_andClearStartsAfresh() {
            open(keyboardWindow)
            const keyboard = child("keyboard")
            tapKeys(keyboard, ["A", "B", "backspace", "confirm"])
            compare(window.inputText, "A")
            compare(log(), ["keyPressed: A", "letterPressed: A", "keyPressed: B", "letterPressed: B",
                            "keyPressed: backspace", "backspacePressed", "keyPressed: confirm", "confirmPressed"])
            mouseClick(child("clearInputButton"))
            compare(window.inputText, "")
            compare(keyboard.text, "")
            tapKeys(keyboard, ["C"])
            compare(window.inputText, "C")
            compare(child("lengthLabel").text, "长度: 1")
        }

        function test_keypadPopup_editsTheTappedField() {
            open(keypadPopupWindow)
            compare(child("activeLabel").text, "当前输入：无")
            // The last field first: the pop-up below it leaves the others free.
            tapField("member")
            tryCompare(popup(), "opened", true)
            compare(child("activeLabel").text, "当前输入：member")
            tapKeys(popup().contentItem, ["1", ".", "backspace", "2"])
            compare(child("member").text, "12")
            compare(log(), ["open keypad for: member", "popup opened",
                            "keyPressed: 1", "numberPressed: 1",
                            "keyPressed: .", "dotPressed",
                            "keyPressed: backspace", "backspacePressed: <-",
                            "keyPressed: 2", "numberPressed: 2"])

            // Another field: the press outside starts the closing, the tap
            // opens the pop-up again next to the new field.
            tapField("qty")
            tryCompare(popup(), "opened", true)
            compare(child("activeLabel").text, "当前输入：qty")
            const field = child("qty")
            verify(popup().y >= field.mapToItem(window.contentItem, 0, field.height).y, "below the new field")
            tapKeys(popup().contentItem, ["9"])
            compare(child("qty").text, "9")
            compare(child("member").text, "12")
            const lines = log().slice(10)
            compare(lines.filter(line => line === "open keypad for: qty").length, 1)
            compare(lines.slice(-2), ["keyPressed: 9", "numberPressed: 9"])

            // Emptying a field that is not the active one.
            mouseClick(child("memberClearButton"))
            compare(child("member").text, "")
            compare(child("qty").text, "9")
            tapField("qty")
            tryCompare(popup(), "opened", true)
            tapKeys(popup().contentItem, ["8"])
            compare(child("qty").text, "98")

            mouseClick(child("closeKeypadButton"))
            tryCompare(popup(), "visible", false)
            compare(log().slice(-1), ["popup closed"])
            compare(child("activeLabel").text, "当前输入：qty")
            const count = log().length
            mouseClick(child("closeKeypadButton"))
            compare(log().length, count)
        }

        function test_keyboardPopup_confirmClosesAndKeepsText() {
            open(keyboardPopupWindow)
            tapField("product")
            tryCompare(popup(), "opened", true)
            const keyboard = findChild(popup().contentItem, "keyboard") || popup().contentItem
            tapKeys(keyboard, ["W", "C", "backspace", "D"])
            compare(child("product").text, "WD")
            tapKeys(keyboard, ["confirm"])
            tryCompare(popup(), "visible", false)
            compare(log().slice(-3), ["keyPressed: confirm", "confirmPressed", "popup closed"])
            compare(child("product").text, "WD")

            // Again: continues from the field's text.
            tapField("product")
            tryCompare(popup(), "opened", true)
            tapKeys(keyboard, ["M"])
            compare(child("product").text, "WDM")
            mouseClick(child("productClearButton"))
            compare(child("product").text, "")
            compare(popup().text, "")
        }
    }
}
