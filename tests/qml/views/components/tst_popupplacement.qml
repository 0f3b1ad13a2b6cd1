import QtQuick
import QtQuick.Window
import QtTest
import Tarvos

Item {
    id: root
    width: 1280
    height: 720

    Rectangle {
        id: field
        color: "lightsteelblue"
    }

    NumericKeypadPopup {
        id: keypadPopup
    }

    Component {
        id: smallWindowComponent
        Window {
            width: 300
            height: 200
            visible: true
            property alias field: smallField
            Rectangle { id: smallField; x: 20; y: 20; width: 100; height: 30 }
        }
    }

    SignalSpy { id: openedSpy; target: keypadPopup; signalName: "opened" }
    SignalSpy { id: closedSpy; target: keypadPopup; signalName: "closed" }

    TestCase {
        name: "PopupPlacement"
        when: windowShown

        // No case leaves the pop-up open or closing: its `closed` would
        // reach the spies while the test window is taken down.
        function cleanup() {
            keypadPopup.close()
            tryCompare(keypadPopup, "visible", false)
        }

        function rect(left, top, right, bottom) {
            return { left: left, top: top, right: right, bottom: bottom }
        }

        // The rule alone, for a pop-up of 352 × 360 (a keypad with the
        // style's padding), host 1280 × 720 unless a case says otherwise.
        function test_rule_data() {
            return [
                { tag: "field at the top: below, left-aligned", field: rect(100, 20, 300, 60),
                  side: "below", x: 100, y: 68 },
                { tag: "near the right edge: below, 8 px inside", field: rect(1100, 20, 1260, 60),
                  side: "below", x: 920, y: 68 },
                { tag: "near the bottom: above", field: rect(100, 650, 300, 690),
                  side: "above", x: 100, y: 282 },
                { tag: "middle band: right, top-aligned", field: rect(100, 340, 300, 380),
                  side: "right", x: 308, y: 340 },
                { tag: "middle band at the right edge: left", field: rect(1000, 340, 1260, 380),
                  side: "left", x: 640, y: 340 },
                { tag: "middle band low: right, moved up to 8 px from the bottom", field: rect(100, 360, 300, 368),
                  side: "right", x: 308, y: 352 },
                { tag: "none fits, all overlap: clamped below", field: rect(10, 340, 1270, 380),
                  side: "below", x: 10, y: 352 },
                { tag: "none fits, clamped above is clear", field: rect(300, 370, 500, 390),
                  hostWidth: 800, hostHeight: 400, side: "above", x: 300, y: 8 },
                { tag: "window smaller than the pop-up", field: rect(10, 10, 50, 30),
                  hostWidth: 300, hostHeight: 200, side: "below", x: 8, y: 8 }
            ]
        }

        function test_rule(data) {
            const spot = PopupPlacement.choose(data.field, 352, 360,
                                               data.hostWidth || 1280, data.hostHeight || 720)
            compare(spot.side, data.side)
            compare(spot.x, data.x)
            compare(spot.y, data.y)
        }

        function test_overlaps_data() {
            return [
                { tag: "right of the field", x: 300, y: 0, result: false },
                { tag: "left of the field", x: 0, y: 0, w: 100, result: false },
                { tag: "below the field", x: 100, y: 60, result: false },
                { tag: "above the field", x: 100, y: 0, h: 20, result: false },
                { tag: "covering a corner", x: 290, y: 50, result: true }
            ]
        }

        function test_overlaps(data) {
            compare(PopupPlacement.overlaps(data.x, data.y, data.w || 50, data.h || 50, rect(100, 20, 300, 60)),
                    data.result)
        }

        function openAgainst(x, y, w, h) {
            keypadPopup.close()
            tryCompare(keypadPopup, "visible", false)
            field.x = x; field.y = y; field.width = w; field.height = h
            openedSpy.clear()
            keypadPopup.openBelow(field)
            openedSpy.wait()
            return { w: keypadPopup.width, h: keypadPopup.height }
        }

        // The real pop-up in the 1280 × 720 window, measured as it shows.
        function test_placedAgainstAFieldInTheWindow_data() {
            return [
                { tag: "top", field: [200, 30, 180, 40], expected: (w, h) => [200, 78] },
                { tag: "top near the right edge", field: [1150, 30, 100, 40], expected: (w, h) => [1272 - w, 78] },
                { tag: "bottom", field: [200, 650, 180, 40], expected: (w, h) => [200, 650 - 8 - h] },
                { tag: "middle band", field: [200, 340, 180, 40], expected: (w, h) => [388, 340] },
                { tag: "middle band at the right edge", field: [1000, 340, 260, 40], expected: (w, h) => [1000 - 8 - w, 340] },
                { tag: "nothing fits", field: [10, 340, 1260, 40], expected: (w, h) => [10, 720 - 8 - h] }
            ]
        }

        function test_placedAgainstAFieldInTheWindow(data) {
            const f = data.field
            const size = openAgainst(f[0], f[1], f[2], f[3])
            verify(size.w > 328 && size.h > 336, "the style's padding is measured")
            compare(keypadPopup._popupWidth(), size.w)
            compare(keypadPopup._popupHeight(), size.h)
            const expected = data.expected(size.w, size.h)
            compare(keypadPopup.x, expected[0])
            compare(keypadPopup.y, expected[1])
            compare(keypadPopup._anchorItem, field)
        }

        function test_openingAnotherFieldMovesTheOpenPopup() {
            openAgainst(200, 30, 180, 40)
            closedSpy.clear()
            openedSpy.clear()
            const other = createTemporaryQmlObject("import QtQuick; Rectangle { x: 600; y: 100; width: 80; height: 30 }", root)
            keypadPopup.openBelow(other)
            compare(keypadPopup.x, 600)
            compare(keypadPopup.y, 138)
            compare(keypadPopup._anchorItem, other)
            verify(keypadPopup.visible)
            compare(openedSpy.count, 0)
            compare(closedSpy.count, 0)
        }

        function test_openingWithoutAnItemKeepsPositionAndAnchor() {
            openAgainst(200, 30, 180, 40)
            keypadPopup.openBelow(null)
            compare(keypadPopup._anchorItem, field)
            compare(keypadPopup.x, 200)
            keypadPopup.close()
            tryCompare(keypadPopup, "visible", false)
            compare(keypadPopup._anchorItem, null)
            openedSpy.clear()
            keypadPopup.openBelow(undefined)
            openedSpy.wait()
            compare(keypadPopup._anchorItem, null)
            compare(keypadPopup.x, 200)
            compare(keypadPopup.y, 78)
            keypadPopup.close()
        }

        function test_windowSmallerThanThePopup() {
            const window = createTemporaryObject(smallWindowComponent, root)
            verify(waitForRendering(window.contentItem))
            keypadPopup.close()
            tryCompare(keypadPopup, "visible", false)
            openedSpy.clear()
            keypadPopup.openBelow(window.field)
            openedSpy.wait()
            compare(keypadPopup.parent, window.contentItem)
            compare(keypadPopup.x, 8)
            compare(keypadPopup.y, 8)
            keypadPopup.close()
            tryCompare(keypadPopup, "visible", false)
            openAgainst(200, 30, 180, 40)
            compare(keypadPopup.parent, root.Window.window.contentItem)
        }

        function test_anItemInNoWindowLeavesThePopupWhereItWas() {
            openAgainst(200, 30, 180, 40)
            keypadPopup.close()
            tryCompare(keypadPopup, "visible", false)
            const holder = createTemporaryQmlObject(
                "import QtQuick; QtObject { property Item loose: Item { width: 10; height: 10 } }", root)
            openedSpy.clear()
            keypadPopup.openBelow(holder.loose)
            openedSpy.wait()
            compare(keypadPopup.x, 200)
            compare(keypadPopup.y, 78)
            compare(keypadPopup._anchorItem, holder.loose)
        }
    }
}
