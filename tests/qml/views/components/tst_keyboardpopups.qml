import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos

Item {
    id: root
    width: 1280
    height: 720

    // A read-only search field as the hosts have it: a tap seeds the pop-up
    // with the field's text and opens it below; the field follows the text.
    TextField {
        id: searchField
        x: 40
        y: 20
        width: 240
        readOnly: true
    }

    Rectangle {
        id: priceField
        x: 1150
        y: 30
        width: 100
        height: 40
    }

    Rectangle {
        id: elsewhere
        x: 40
        y: 600
        width: 100
        height: 60
    }

    NumericKeypadPopup {
        id: keypadPopup
    }

    AlphabetKeyboardPopup {
        id: keyboardPopup
        onTextChanged: searchField.text = text
        onConfirmPressed: root.searched = searchField.text
    }

    property string searched: ""

    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    SignalSpy { id: keypadOpened; target: keypadPopup; signalName: "opened" }
    SignalSpy { id: keypadClosed; target: keypadPopup; signalName: "closed" }
    SignalSpy { id: keyboardOpened; target: keyboardPopup; signalName: "opened" }
    SignalSpy { id: keyboardClosed; target: keyboardPopup; signalName: "closed" }

    TestCase {
        name: "KeyboardPopups"
        when: windowShown

        function openKeypad() {
            keypadOpened.clear()
            keypadClosed.clear()
            keypadPopup.openBelow(priceField)
            keypadOpened.wait()
        }

        function openKeyboard(seed) {
            keyboardPopup.text = seed
            keyboardOpened.clear()
            keyboardClosed.clear()
            keyboardPopup.openBelow(searchField)
            keyboardOpened.wait()
        }

        function cleanup() {
            keypadPopup.close()
            keyboardPopup.close()
            tryCompare(keypadPopup, "visible", false)
            tryCompare(keyboardPopup, "visible", false)
        }

        function test_keypadPopupForwardsTheKeypadSignalsUnchanged() {
            openKeypad()
            const log = createTemporaryObject(recorderComponent, root, {
                target: keypadPopup,
                signalNames: ["keyPressed", "numberPressed", "dotPressed", "backspacePressed"]
            })
            for (const id of ["1", ".", "5", "backspace", "0"])
                mouseClick(findChild(keypadPopup.contentItem, "key_" + id))
            compare(log.entries, ["keyPressed:1", "numberPressed:1", "keyPressed:.", "dotPressed",
                                  "keyPressed:5", "numberPressed:5", "keyPressed:backspace", "backspacePressed",
                                  "keyPressed:0", "numberPressed:0"])
            verify(keypadPopup.visible, "keys never close the pop-up")
            compare(keypadClosed.count, 0)
        }

        function test_keypadPopupAppliesItsLookToTheKeypad() {
            const keypad = findChild(keypadPopup.contentItem, "keypad")
            compare(keypad.implicitWidth, 328)
            compare(keypad.implicitHeight, 336)
            keypadPopup.keySpacing = 10
            compare(keypadPopup.contentItem.implicitWidth, 332)
            compare(keypadPopup.contentItem.implicitHeight, 342)
            keypadPopup.keySpacing = 8
            keypadPopup.dotText = ","
            compare(findChild(findChild(keypad, "key_."), "keyLabel").text, ",")
            keypadPopup.dotText = "."
        }

        function test_keypadPopupPlacement() {
            openKeypad()
            // Below the field, kept 8 px inside the window's right edge.
            compare(keypadPopup.y, 78)
            compare(keypadPopup.x + keypadPopup.width, 1272)
            const close = findChild(keypadPopup.contentItem, "closeButton")
            compare(close.width, 32)
            const corner = close.mapToItem(keypadPopup.contentItem, close.width, 0)
            compare(corner.x, keypadPopup.contentItem.width + 20)
            compare(corner.y, -20)
            verify(["\u00D7", "\uE73F"].indexOf(close.text) >= 0, close.text)
        }

        // Each way of closing reports `closed` exactly once.
        function test_keypadPopupCloses_data() {
            return [
                { tag: "close button" },
                { tag: "Escape" },
                { tag: "press outside" },
                { tag: "host close()" }
            ]
        }

        function test_keypadPopupCloses(data) {
            openKeypad()
            if (data.tag === "close button")
                mouseClick(findChild(keypadPopup.contentItem, "closeButton"))
            else if (data.tag === "Escape")
                keyClick(Qt.Key_Escape)
            else if (data.tag === "press outside")
                mouseClick(elsewhere)
            else
                keypadPopup.close()
            keypadClosed.wait()
            tryCompare(keypadPopup, "visible", false)
            compare(keypadClosed.count, 1)
            compare(keypadPopup._anchorItem, null)
        }

        function test_keyboardPopupMirrorsTextBothWays() {
            openKeyboard("AB")
            const keyboard = findChild(keyboardPopup.contentItem, "keyboard") || keyboardPopup.contentItem
            compare(keyboard.text, "AB")
            mouseClick(findChild(keyboard, "key_Q"))
            compare(keyboardPopup.text, "ABQ")
            compare(keyboard.text, "ABQ")
            compare(searchField.text, "ABQ")
            mouseClick(findChild(keyboard, "key_backspace"))
            compare(keyboardPopup.text, "AB")
            compare(keyboard.text, "AB")
            compare(searchField.text, "AB")
            // The host empties the text after the keyboard has edited it.
            keyboardPopup.text = ""
            compare(keyboard.text, "")
            mouseClick(findChild(keyboard, "key_W"))
            compare(keyboardPopup.text, "W")
            compare(searchField.text, "W")
        }

        function test_keyboardPopupForwardsSignalsAndConfirmLeavesItOpen() {
            openKeyboard("")
            const log = createTemporaryObject(recorderComponent, root, {
                target: keyboardPopup,
                signalNames: ["keyPressed", "letterPressed", "backspacePressed", "confirmPressed"]
            })
            const keyboard = keyboardPopup.contentItem
            for (const id of ["H", "Y", "backspace", "confirm"])
                mouseClick(findChild(keyboard, "key_" + id))
            compare(log.entries, ["keyPressed:H", "letterPressed:H", "keyPressed:Y", "letterPressed:Y",
                                  "keyPressed:backspace", "backspacePressed", "keyPressed:confirm", "confirmPressed"])
            compare(root.searched, "H")
            verify(keyboardPopup.visible)
            compare(keyboardClosed.count, 0)
        }

        // A host that searches and closes on "↩", as the pickers do: a
        // second "↩" tapped while the pop-up closes searches nothing more.
        function test_keyboardPopupConfirmsOnceWhileClosing() {
            openKeyboard("")
            let searches = 0
            const searchAndClose = () => { searches += 1; keyboardPopup.close() }
            keyboardPopup.confirmPressed.connect(searchAndClose)
            const keyboard = keyboardPopup.contentItem
            mouseClick(findChild(keyboard, "key_P"))
            mouseClick(findChild(keyboard, "key_confirm"))
            mouseClick(findChild(keyboard, "key_confirm"))
            keyboardClosed.wait()
            keyboardPopup.confirmPressed.disconnect(searchAndClose)
            compare(searches, 1)
            compare(root.searched, "P")

            // Opened again, "↩" confirms again.
            openKeyboard("G")
            mouseClick(findChild(keyboardPopup.contentItem, "key_confirm"))
            compare(root.searched, "G")
        }

        function test_keyboardPopupCaseAndAutoInput_data() {
            return [
                { tag: "lower case", uppercase: false, autoInput: true, text: "abq" },
                { tag: "autoInput off", uppercase: true, autoInput: false, text: "ab" }
            ]
        }

        function test_keyboardPopupCaseAndAutoInput(data) {
            keyboardPopup.uppercase = data.uppercase
            keyboardPopup.autoInput = data.autoInput
            openKeyboard("ab")
            mouseClick(findChild(keyboardPopup.contentItem, "key_Q"))
            compare(keyboardPopup.text, data.text)
            keyboardPopup.uppercase = true
            keyboardPopup.autoInput = true
        }

        function test_keyboardPopupPlacementAndClosing() {
            openKeyboard("")
            compare(keyboardPopup.x, searchField.x)
            compare(keyboardPopup.y, searchField.y + searchField.height + 8)
            compare(keyboardPopup._popupWidth(), keyboardPopup.width)
            verify(keyboardPopup.width > 736, "measured with the style's padding")
            keyClick(Qt.Key_Escape)
            keyboardClosed.wait()
            compare(keyboardClosed.count, 1)
            compare(keyboardPopup._anchorItem, null)
            compare(keyboardPopup.text, "", "text is kept while closed")

            openKeyboard("K")
            mouseClick(elsewhere)
            keyboardClosed.wait()
            compare(keyboardPopup.text, "K")
        }
    }
}
