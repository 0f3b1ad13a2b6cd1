import QtQuick
import QtTest
import Tarvos

Item {
    id: root
    width: 900
    height: 400

    Component {
        id: keyboardComponent
        AlphabetKeyboard {}
    }

    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    TestCase {
        name: "AlphabetKeyboard"
        when: windowShown

        function makeKeyboard(properties) {
            const keyboard = createTemporaryObject(keyboardComponent, root, properties || {})
            verify(keyboard)
            const recorder = createTemporaryObject(recorderComponent, root, {
                target: keyboard,
                signalNames: ["keyPressed", "letterPressed", "backspacePressed", "confirmPressed", "textChanged"]
            })
            return { keyboard: keyboard, log: recorder }
        }

        function click(keyboard, keys) {
            for (const id of keys) {
                const item = findChild(keyboard, "key_" + id)
                verify(item, "key " + id)
                mouseClick(item)
            }
        }

        function test_clicks_data() {
            return [
                { tag: "Q then W", properties: {}, seed: "", keys: ["Q", "W"], text: "QW",
                  log: ["keyPressed:Q", "letterPressed:Q", "textChanged",
                        "keyPressed:W", "letterPressed:W", "textChanged"] },
                { tag: "lower case", properties: { uppercase: false }, seed: "", keys: ["Q", "W"], text: "qw",
                  log: ["keyPressed:q", "letterPressed:q", "textChanged",
                        "keyPressed:w", "letterPressed:w", "textChanged"] },
                { tag: "backspace on empty text", properties: {}, seed: "", keys: ["backspace"], text: "",
                  log: ["keyPressed:backspace", "backspacePressed"] },
                { tag: "backspace after Chinese", properties: {}, seed: "AB苹果", keys: ["backspace", "backspace"],
                  text: "AB",
                  log: ["keyPressed:backspace", "backspacePressed", "textChanged",
                        "keyPressed:backspace", "backspacePressed", "textChanged"] },
                { tag: "confirm keeps the text", properties: {}, seed: "AB", keys: ["confirm"], text: "AB",
                  log: ["keyPressed:confirm", "confirmPressed"] },
                { tag: "autoInput off", properties: { autoInput: false }, seed: "AB", keys: ["Z", "backspace", "confirm"],
                  text: "AB",
                  log: ["keyPressed:Z", "letterPressed:Z", "keyPressed:backspace", "backspacePressed",
                        "keyPressed:confirm", "confirmPressed"] }
            ]
        }

        function test_clicks(data) {
            const t = makeKeyboard(data.properties)
            t.keyboard.text = data.seed
            t.log.clear()
            click(t.keyboard, data.keys)
            compare(t.keyboard.text, data.text)
            compare(t.log.entries, data.log)
        }

        // Characters outside the Basic Multilingual Plane are two UTF-16 code
        // units; backspace removes them whole and never leaves half of one.
        function test_backspaceRemovesTheLastWholeCharacter_data() {
            return [
                { tag: "emoji", seed: "A\uD83C\uDF4E", text: "A" },
                { tag: "two emoji", seed: "\uD83C\uDF4E\uD83C\uDF4F", text: "\uD83C\uDF4E" },
                { tag: "supplementary ideograph", seed: "B\uD840\uDC00", text: "B" },
                { tag: "only an emoji", seed: "\uD83C\uDF4E", text: "" },
                { tag: "Chinese", seed: "苹果", text: "苹" },
                { tag: "letters", seed: "ABC", text: "AB" },
                { tag: "lone low surrogate", seed: "A\uDC00", text: "A" },
                { tag: "lone high surrogate", seed: "A\uD83C", text: "A" }
            ]
        }

        function test_backspaceRemovesTheLastWholeCharacter(data) {
            const t = makeKeyboard()
            t.keyboard.text = data.seed
            click(t.keyboard, ["backspace"])
            compare(t.keyboard.text, data.text)
        }

        function test_pressKey_data() {
            return [
                { tag: "backspace in capitals", key: "BACKSPACE", log: ["keyPressed:backspace", "backspacePressed"], text: "A" },
                { tag: "confirm in mixed case", key: "Confirm", log: ["keyPressed:confirm", "confirmPressed"], text: "AB" },
                { tag: "two letters", key: "xy", log: ["keyPressed:XY", "letterPressed:XY"], text: "ABXY" },
                { tag: "null", key: null, log: [], text: "AB" },
                { tag: "undefined", key: undefined, log: [], text: "AB" }
            ]
        }

        function test_pressKey(data) {
            const t = makeKeyboard({ text: "AB" })
            t.log.clear()
            t.keyboard.pressKey(data.key)
            compare(t.log.entries.filter(e => e !== "textChanged"), data.log)
            compare(t.keyboard.text, data.text)
        }

        function test_switchingCaseRelabelsKeysAndKeepsText() {
            const t = makeKeyboard({ text: "AB" })
            const q = findChild(findChild(t.keyboard, "key_Q"), "keyLabel")
            compare(q.text, "Q")
            t.keyboard.uppercase = false
            compare(q.text, "q")
            compare(t.keyboard.text, "AB")
        }

        function test_handlersSeeTheTextBeforeTheEdit() {
            const t = makeKeyboard({ text: "AB" })
            let seen = ""
            t.keyboard.letterPressed.connect(() => seen = t.keyboard.text)
            click(t.keyboard, ["Q"])
            compare(seen, "AB")
            compare(t.keyboard.text, "ABQ")
        }

        function test_handlerChangesApplyToTheSamePress() {
            const t = makeKeyboard()
            const flipCase = () => t.keyboard.uppercase = false
            t.keyboard.keyPressed.connect(flipCase)
            click(t.keyboard, ["Q"])
            compare(t.log.entries.slice(0, 2), ["keyPressed:Q", "letterPressed:Q"])
            compare(t.keyboard.text, "q")
            t.keyboard.keyPressed.disconnect(flipCase)

            t.keyboard.letterPressed.connect(() => t.keyboard.autoInput = false)
            click(t.keyboard, ["W"])
            compare(t.keyboard.text, "q")
        }

        function test_aBoundTextLosesItsBindingAtTheFirstEdit() {
            const source = createTemporaryQmlObject("import QtQml; QtObject { property string value: \"AB\" }", root)
            const t = makeKeyboard()
            t.keyboard.text = Qt.binding(() => source.value)
            source.value = "CD"
            compare(t.keyboard.text, "CD")
            click(t.keyboard, ["E"])
            compare(t.keyboard.text, "CDE")
            source.value = "XY"
            compare(t.keyboard.text, "CDE")
        }

        function test_layout() {
            const t = makeKeyboard()
            compare(t.keyboard.implicitWidth, 736)
            compare(t.keyboard.implicitHeight, 208)
            const origin = findChild(t.keyboard, "key_Q").mapToItem(t.keyboard, 0, 0)
            compare(origin.x, 12)
            compare(origin.y, 12)
            const offset = (id) => findChild(t.keyboard, "key_" + id).mapToItem(t.keyboard, 0, 0)
            compare(offset("A").x - origin.x, 44)
            compare(offset("A").y - origin.y, 64)
            compare(offset("Z").x - origin.x, 80)
            compare(offset("Z").y - origin.y, 128)
            compare(offset("confirm").x + 64, 12 + 720)
            compare(offset("backspace").x, offset("M").x + 72)
            const confirmKey = findChild(t.keyboard, "key_confirm")
            compare(confirmKey.width, 64)
            compare(confirmKey.height, 56)
            compare(findChild(confirmKey, "keyLabel").text, "\u21A9")
            compare(findChild(findChild(t.keyboard, "key_backspace"), "keyLabel").text, "\u232B")
        }

        function test_heldDownFills_data() {
            return [
                { tag: "letter", key: "K", normal: "#e9f3ff", factor: 1.08 },
                { tag: "backspace", key: "backspace", normal: "#ffd7c2", factor: 1.12 },
                { tag: "confirm", key: "confirm", normal: "#a7f0c2", factor: 1.12 }
            ]
        }

        function test_heldDownFills(data) {
            const t = makeKeyboard()
            const k = findChild(t.keyboard, "key_" + data.key)
            const fill = findChild(k, "keyBackground")
            mousePress(k)
            compare(fill.color, Qt.darker(data.normal, data.factor))
            mouseRelease(k)
            compare(fill.color, Qt.color(data.normal))
        }
    }
}
