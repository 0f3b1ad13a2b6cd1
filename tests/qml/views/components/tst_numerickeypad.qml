import QtQuick
import QtTest
import Tarvos

Item {
    id: root
    width: 600
    height: 500

    Component {
        id: keypadComponent
        NumericKeypad {}
    }

    // Records every signal of a keypad or pop-up in emission order.
    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    TestCase {
        name: "NumericKeypad"
        when: windowShown

        function makeKeypad(properties) {
            const keypad = createTemporaryObject(keypadComponent, root, properties || {})
            verify(keypad)
            const recorder = createTemporaryObject(recorderComponent, root, {
                target: keypad,
                signalNames: ["keyPressed", "numberPressed", "dotPressed", "backspacePressed"]
            })
            return { keypad: keypad, log: recorder }
        }

        function key(keypad, id) {
            const item = findChild(keypad, "key_" + id)
            verify(item, "key " + id)
            return item
        }

        function test_clickedKeyEmitsKeyPressedThenOneTypedSignal_data() {
            return [
                { tag: "7", key: "7", expected: ["keyPressed:7", "numberPressed:7"] },
                { tag: "0", key: "0", expected: ["keyPressed:0", "numberPressed:0"] },
                { tag: "3", key: "3", expected: ["keyPressed:3", "numberPressed:3"] },
                { tag: "dot", key: ".", expected: ["keyPressed:.", "dotPressed"] },
                { tag: "backspace", key: "backspace", expected: ["keyPressed:backspace", "backspacePressed"] }
            ]
        }

        function test_clickedKeyEmitsKeyPressedThenOneTypedSignal(data) {
            const t = makeKeypad()
            mouseClick(key(t.keypad, data.key))
            compare(t.log.entries, data.expected)
        }

        function test_everyKeyOfTheGridTypesItsId() {
            const t = makeKeypad()
            for (const id of t.keypad._keys)
                mouseClick(key(t.keypad, id))
            compare(t.log.entries.filter(e => e.startsWith("keyPressed:")).map(e => e.substring(11)),
                    ["7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0", "backspace"])
            compare(t.log.entries.length, 24)
        }

        function test_pressKey_data() {
            return [
                { tag: "number 5", key: 5, expected: ["keyPressed:5", "numberPressed:5"] },
                { tag: "text 12", key: "12", expected: ["keyPressed:12", "numberPressed:12"] },
                { tag: "leading blanks and sign", key: "  -3", expected: ["keyPressed:  -3", "numberPressed:-3"] },
                { tag: "hex 0x1F", key: "0x1F", expected: ["keyPressed:0x1F", "numberPressed:31"] },
                { tag: "hex 0XA", key: "0XA", expected: ["keyPressed:0XA", "numberPressed:10"] },
                { tag: "bare 0x", key: "0x", expected: ["keyPressed:0x"] },
                { tag: "digits then letters", key: "4kg", expected: ["keyPressed:4kg", "numberPressed:4"] },
                { tag: "empty", key: "", expected: ["keyPressed:"] },
                { tag: "letter", key: "a", expected: ["keyPressed:a"] },
                { tag: "dot text", key: ".", expected: ["keyPressed:.", "dotPressed"] },
                { tag: "backspace text", key: "backspace", expected: ["keyPressed:backspace", "backspacePressed"] },
                { tag: "null", key: null, expected: [] },
                { tag: "undefined", key: undefined, expected: [] }
            ]
        }

        function test_pressKey(data) {
            const t = makeKeypad()
            t.keypad.pressKey(data.key)
            compare(t.log.entries, data.expected)
        }

        function test_implicitSize_data() {
            return [
                { tag: "defaults", properties: {}, width: 328, height: 336 },
                { tag: "key spacing 10", properties: { keySpacing: 10 }, width: 332, height: 342 },
                { tag: "four columns", properties: { columns: 4 }, width: 432, height: 336 }
            ]
        }

        function test_implicitSize(data) {
            const t = makeKeypad(data.properties)
            compare(t.keypad.implicitWidth, data.width)
            compare(t.keypad.implicitHeight, data.height)
        }

        function test_gridOrderAndKeySize() {
            const t = makeKeypad()
            const seven = key(t.keypad, "7"), nine = key(t.keypad, "9")
            const dot = key(t.keypad, "."), backspace = key(t.keypad, "backspace")
            compare(seven.width, 96)
            compare(seven.height, 72)
            const origin = seven.mapToItem(t.keypad, 0, 0)
            compare(origin.x, 12)
            compare(origin.y, 12)
            compare(nine.mapToItem(t.keypad, 0, 0).x, 12 + 2 * (96 + 8))
            compare(dot.mapToItem(t.keypad, 0, 0).y, 12 + 3 * (72 + 8))
            compare(backspace.mapToItem(t.keypad, 0, 0).x, 12 + 2 * (96 + 8))
        }

        function test_heldDownFillDarkensAndSlidingOffDoesNothing_data() {
            return [
                { tag: "digit", key: "5", normal: "#cfe8ff", factor: 1.08 },
                { tag: "dot", key: ".", normal: "#caa0e8", factor: 1.10 },
                { tag: "backspace", key: "backspace", normal: "#67d6a0", factor: 1.10 }
            ]
        }

        function test_heldDownFillDarkensAndSlidingOffDoesNothing(data) {
            const t = makeKeypad()
            const k = key(t.keypad, data.key)
            const fill = findChild(k, "keyBackground")
            compare(fill.color, Qt.color(data.normal))
            mousePress(k)
            compare(fill.color, Qt.darker(data.normal, data.factor))
            mouseMove(k, k.width + 40, k.height / 2)
            compare(fill.color, Qt.color(data.normal))
            mouseRelease(k, k.width + 40, k.height / 2)
            compare(t.log.entries, [])
        }

        function test_labelsAndBackspaceText() {
            const t = makeKeypad()
            compare(findChild(key(t.keypad, "4"), "keyLabel").text, "4")
            compare(findChild(key(t.keypad, "."), "keyLabel").text, ".")
            compare(t.keypad._backspaceIconCode, 0xE750)
            compare(t.keypad.iconChar(0xE750), "\uE750")
            // The glyph once the icon font has loaded, the text fallback before.
            verify(["<-", "\uE750"].indexOf(t.keypad.backspaceText) >= 0, t.keypad.backspaceText)
            compare(findChild(key(t.keypad, "backspace"), "keyLabel").text, t.keypad.backspaceText)
            t.keypad.dotText = ","
            compare(findChild(key(t.keypad, "."), "keyLabel").text, ",")
        }
    }
}
