import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import "WindowDriver.js" as Driver

// The QR code window: text, size and colours reach the code at once.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: windowComponent
        QrCodeItemTest {}
    }

    TextField { id: pasteTarget }

    TestCase {
        id: testCase
        name: "QrWindow"
        when: windowShown

        property var window: null

        function init() {
            window = createTemporaryObject(windowComponent, root)
            verify(window)
            window.requestActivate()
            tryCompare(window, "active", true)
        }

        function child(name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        // How many pixels of the drawn code have each of two colours.
        function census(dark, light) {
            const image = grabImage(child("qr"))
            let counts = { dark: 0, light: 0, other: 0 }
            for (let y = 0; y < image.height; y += 3) {
                for (let x = 0; x < image.width; x += 3) {
                    const pixel = image.pixel(x, y)
                    if (Qt.colorEqual(pixel, dark))
                        ++counts.dark
                    else if (Qt.colorEqual(pixel, light))
                        ++counts.light
                    else
                        ++counts.other
                }
            }
            return counts
        }

        function typeInto(name, text) {
            Driver.replaceText(testCase, child(name), text)
        }

        function pick(boxName, text) {
            Driver.pick(testCase, child(boxName), text)
        }

        function test_startsWithTheSampleText() {
            compare(window.title, "QrCodeItem Test")
            compare(child("input").text, "Hello, Tarvos QR!")
            const qr = child("qr")
            compare(qr.text, "Hello, Tarvos QR!")
            compare(qr.size, 220)
            compare(qr.width, 220)
            const counts = census("#000000", "#ffffff")
            verify(counts.dark > 100 && counts.light > 100, JSON.stringify(counts))
        }

        function test_emptyText_drawsNoCode() {
            typeInto("input", "")
            compare(child("qr").text, "")
            const counts = census("#000000", "#ffffff")
            compare(counts.dark, 0)
        }

        function test_reset_bringsTheSampleTextBack() {
            typeInto("input", "abc")
            compare(child("qr").text, "abc")
            mouseClick(child("resetButton"))
            compare(child("qr").text, "Hello, Tarvos QR!")
        }

        function typeSize(text) {
            const editor = child("sizeBox").contentItem
            mouseClick(editor)
            tryCompare(editor, "activeFocus", true)
            editor.selectAll()
            Driver.typeKeys(testCase, editor, [text, Qt.Key_Return])
        }

        function test_size_followsTheSpinBox() {
            typeSize("300")
            compare(child("sizeBox").value, 300)
            compare(child("qr").size, 300)
            compare(child("qr").width, 300)
        }

        function test_size_cannotLeaveItsRange_data() {
            return [
                { tag: "above", typed: "900", key: Qt.Key_Up, limit: 512 },
                { tag: "below", typed: "10", key: Qt.Key_Down, limit: 64 }
            ]
        }

        function test_size_cannotLeaveItsRange(data) {
            const box = child("sizeBox")
            typeSize(data.typed)
            verify(box.value >= 64 && box.value <= 512, "size " + box.value)
            box.value = data.limit
            keyClick(data.key)
            compare(box.value, data.limit)
            compare(child("qr").size, data.limit)
        }

        function test_pickedColours_paintTheCode() {
            // The lists start on their first entries; picking one applies it.
            pick("foregroundBox", "Blue")
            pick("backgroundBox", "Yellow")
            const qr = child("qr")
            compare(qr.color, window.fg)
            compare(qr.bgColor, window.bg)
            verify(!Qt.colorEqual(qr.color, "#000000"))
            const counts = census(qr.color, qr.bgColor)
            verify(counts.dark > 100 && counts.light > 100, JSON.stringify(counts))
        }

        function test_copy_putsTheTextOnTheClipboard() {
            typeInto("input", "lumiro-42")
            mouseClick(child("copyButton"))
            pasteTarget.clear()
            pasteTarget.paste()
            compare(pasteTarget.text, "lumiro-42")
        }
    }
}
