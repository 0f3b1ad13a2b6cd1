import QtQuick
import QtTest
import Tarvos

// The weighing area: the scale state on the display and its badge, and a
// picked card landing on the ticket.
TestCase {
    id: testCase
    name: "Weight"
    when: windowShown
    // TestCase hides itself; the items under test must be visible to lay out.
    visible: true
    width: 1280
    height: 640

    Component {
        id: areaComponent
        Weight {
            width: 1280
            height: 640
        }
    }

    property var area: null

    function initTestCase() {
        verify(LocalDatabase.createCategory("水果"), LocalDatabase.lastError)
        verify(LocalDatabase.createProduct("苹果", 1, "斤", 6.8))
        verify(LocalDatabase.createProduct("香蕉", 1, "公斤", 0))
    }

    function init() {
        area = createTemporaryObject(areaComponent, testCase)
        verify(area)
    }

    function part(name) {
        var item = findChild(area, name)
        verify(item, name)
        return item
    }

    function test_displayShowsTheScaleStateWithItsBadge_data() {
        return [
            { tag: "before the first weight", state: {}, text: "不稳定", color: "#F39C12" },
            { tag: "stable", state: { scaleStable: true, scaleStatusCode: "ST" }, text: "稳定", color: "#2ECC71" },
            { tag: "overload", state: { scaleStable: true, scaleOverload: true }, text: "超载", color: "#E53935" },
            { tag: "F beats overload", state: { scaleStatusCode: "F", scaleOverload: true }, text: "异常", color: "#9AA0A6" },
            { tag: "no stability", state: { scaleStableSupported: false }, text: "稳定", color: "#9AA0A6" }
        ]
    }

    function test_displayShowsTheScaleStateWithItsBadge(data) {
        for (var key in data.state)
            area[key] = data.state[key]
        var display = part("weightDisplayCard")
        compare(display.stableText, data.text)
        compare(display.badgeColor, Qt.color(data.color))
        verify(display.stable)
        compare(display.tareButtonColor, Qt.color("#F39C12"))
    }

    function test_displayTakesTheWeightAndDecimals() {
        area.scaleWeight = 1.5
        area.scaleFractionDigits = 3
        var display = part("weightDisplayCard")
        compare(display.displayWeight, 1.5)
        compare(display.fractionDigits, 3)
        compare(findChild(display, "weightText").text, Number(1.5).toLocaleString(Qt.locale(), "f", 3))
    }

    function test_layout() {
        var display = part("weightDisplayCard")
        var ticket = part("productDetailList")
        var picker = part("productList")
        verify(display.height >= 160 && display.height <= 180, display.height)
        verify(ticket.y > display.y + display.height)
        verify(picker.x > display.x + display.width)
        verify(ticket.height > 300)
    }

    // A picked card adds a row without weight; the same product again only
    // selects its row.
    function test_pickingCards() {
        var ticket = part("productDetailList")
        var picker = part("productList")
        var apple = null
        tryVerify(function() { apple = findChild(picker, "productCard1"); return apple !== null })
        mouseClick(apple)
        compare(ticket.productModel.count, 1)
        var row = ticket.productModel.get(0)
        compare([row.name, row.unit, row.price, row.weight, row.total], ["苹果", "斤", "6.80", "", "0.00"])
        mouseClick(findChild(picker, "productCard0"))
        compare(ticket.productModel.count, 2)
        compare(ticket.productModel.get(1).price, "0.00")
        compare(ticket.selectedIndex, 1)
        mouseClick(apple)
        compare(ticket.productModel.count, 2)
        compare(ticket.selectedIndex, 0)
    }

    function test_everyVariantShowsTheDefaultLayout() {
        area.variant = "compact"
        verify(findChild(area, "weightDisplayCard"))
        verify(findChild(area, "productList"))
    }

    // The ticket's weighing follows the scale connection the area was given.
    function test_ticketWeighsOnlyFromAConnectedScale() {
        var ticket = part("productDetailList")
        verify(!ticket.scaleConnected)
        area.scaleOverload = true
        area.scaleStatusCode = "F"
        compare(ticket.scaleOverload, true)
        compare(ticket.scaleStatusCode, "F")
        compare(ticket.weightDisplay, part("weightDisplayCard"))
    }
}
