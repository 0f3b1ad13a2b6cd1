import QtQuick
import QtTest
import Tarvos

TestCase {
    id: testCase
    name: "PaintedItemsFromQml"

    function test_qrCodeItem_defaults() {
        const item = Qt.createQmlObject("import Tarvos; QrCodeItem {}", testCase, "qr")
        verify(item)
        compare(item.width, 100)
        compare(item.height, 100)
        compare(item.size, 100)
        compare(item.text, "")
        verify(Qt.colorEqual(item.color, "black"))
        verify(Qt.colorEqual(item.bgColor, "white"))
        item.size = 220
        compare(item.width, 220)
        compare(item.height, 220)
        item.destroy()
    }

    function test_customRectangle_defaults() {
        const item = Qt.createQmlObject("import Tarvos; CustomRectangle {}", testCase, "rect")
        verify(item)
        verify(Qt.colorEqual(item.color, "white"))
        compare(Array.from(item.radius), [0, 0, 0, 0])
        compare(item.borderWidth, 0)
        verify(Qt.colorEqual(item.borderColor, "black"))
        compare(item.borderStyle, Qt.SolidLine)
        compare(item.dashPattern.length, 0)
        item.destroy()
    }

    function test_customRectangle_takesListsFromQml() {
        const item = Qt.createQmlObject(
                      "import QtQuick; import Tarvos; CustomRectangle { radius: [8]; borderStyle: Qt.DashLine; dashPattern: [6, 4] }",
                      testCase, "dashed")
        compare(Array.from(item.radius), [8])
        compare(Array.from(item.dashPattern), [6, 4])
        compare(item.borderStyle, Qt.DashLine)
        item.destroy()
    }
}
