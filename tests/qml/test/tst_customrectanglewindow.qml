import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import "WindowDriver.js" as Driver
import "qrc:/qt/qml/Tarvos/test/DashPatternText.js" as DashPatternText

// The custom rectangle window: the controls drive the preview at once, and
// the dash pattern field hands on only lengths the painter can draw.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: windowComponent
        CustomRectangleTest {}
    }

    TestCase {
        id: testCase
        name: "CustomRectangleWindow"
        when: windowShown

        property var window: null

        function init() {
            window = createTemporaryObject(windowComponent, root)
            verify(window)
            window.requestActivate()
            tryCompare(window, "active", true)
            verify(waitForRendering(window.contentItem))
        }

        function child(name) {
            const item = findChild(window.contentItem, name)
            verify(item, name)
            return item
        }

        function preview() { return child("preview") }

        // Scrolls the column of controls until the control is in view.
        function reveal(control) {
            const view = child("controlsView")
            const flickable = view.contentItem
            const top = control.mapToItem(flickable.contentItem, 0, 0).y
            flickable.contentY = Math.max(0, Math.min(top - 8, flickable.contentHeight - flickable.height))
            return control
        }

        function typeInto(name, text, enter) {
            Driver.replaceText(testCase, reveal(child(name)), text)
            if (enter)
                keyClick(Qt.Key_Return)
        }

        function pick(boxName, text) {
            Driver.pick(testCase, reveal(child(boxName)), text)
        }

        function test_dashPatternText_data() {
            return [
                { tag: "empty", text: "", pattern: [] },
                { tag: "two numbers", text: "6,4", pattern: [6, 4] },
                { tag: "spaces around", text: " 6 , 4 ", pattern: [6, 4] },
                { tag: "one number", text: "6", pattern: [6] },
                { tag: "decimals and exponent", text: "1.5,2e1", pattern: [1.5, 20] },
                { tag: "number then text", text: "6px,4", pattern: [6, 4] },
                { tag: "no number dropped", text: "abc,4", pattern: [4] },
                { tag: "zero and negative dropped", text: "0,-2,3", pattern: [3] },
                { tag: "infinite dropped", text: "Infinity,2", pattern: [2] },
                { tag: "nothing drawable", text: "x,0", pattern: [] },
                { tag: "empty piece dropped", text: "6,,4", pattern: [6, 4] }
            ]
        }

        function test_dashPatternText(data) {
            compare(DashPatternText.parse(data.text), data.pattern)
        }

        function test_startsWithTheStatedPreview() {
            compare(window.title, "CustomRectangle Test")
            const item = preview()
            compare(item.width, 340)
            compare(item.height, 280)
            verify(Qt.colorEqual(item.color, "#3498db"))
            verify(Qt.colorEqual(item.borderColor, "#2c3e50"))
            compare(item.borderWidth, 2)
            compare(Array.from(item.radius), [12, 12, 12, 12])
            compare(item.borderStyle, Qt.SolidLine)
            compare(item.dashPattern.length, 0)
            const dashed = child("dashSample")
            compare(dashed.borderStyle, Qt.DashLine)
            compare(Array.from(dashed.dashPattern), [6, 4])
            compare(Array.from(child("mixedSample").radius), [0, 24, 12, 24])
        }

        function test_dashField_followsEveryEdit_andNeedsTheDashStyle() {
            typeInto("dashField", "6,4")
            compare(Array.from(preview().dashPattern), [6, 4])
            compare(preview().borderStyle, Qt.SolidLine)
            pick("borderStyleBox", "Dash")
            compare(preview().borderStyle, Qt.DashLine)
            typeInto("dashField", "abc,0")
            compare(preview().dashPattern.length, 0)
            verify(waitForRendering(preview()))
        }

        function test_typedColour_appliesOnEnter_andTheListWinsOnChange() {
            typeInto("fillColorField", "#ff00ff", false)
            verify(Qt.colorEqual(preview().color, "#3498db"))
            keyClick(Qt.Key_Return)
            verify(Qt.colorEqual(preview().color, "#ff00ff"))
            // The entry already current reports no change.
            pick("fillColorBox", "#3498db")
            verify(Qt.colorEqual(preview().color, "#ff00ff"))
            pick("fillColorBox", "#e74c3c")
            verify(Qt.colorEqual(preview().color, "#e74c3c"))

            typeInto("borderColorField", "black", true)
            verify(Qt.colorEqual(preview().borderColor, "black"))
        }

        function test_sliders_driveWidthAndRadii() {
            const slider = reveal(child("borderWidthSlider"))
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            verify(preview().borderWidth > 2)
            mouseDrag(slider.handle, slider.handle.width / 2, slider.handle.height / 2, -slider.width, 0)
            verify(preview().borderWidth < 0.5, "width " + preview().borderWidth)

            const topLeft = reveal(child("topLeftSlider"))
            mouseClick(topLeft, topLeft.width - 1, topLeft.height / 2)
            verify(preview().radius[0] > 12)
            compare(preview().radius[0], Math.round(topLeft.value))
            compare(Array.from(preview().radius).slice(1), [12, 12, 12])
        }
    }
}
