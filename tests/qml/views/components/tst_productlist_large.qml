import QtQuick
import QtTest
import Tarvos

// The picker over a catalogue larger than a page and than the grid can show:
// every product is read, and a card far down the grid is made when it
// scrolls into view and picks like any other.
TestCase {
    id: testCase
    name: "ProductListLarge"
    when: windowShown
    // TestCase hides itself; the items under test must be visible to lay out.
    visible: true
    width: 900
    height: 660

    Component {
        id: pickerComponent
        ProductList {
            width: 860
            height: 640
        }
    }

    SignalSpy { id: pickSpy; signalName: "itemSelected" }

    function initTestCase() {
        verify(LocalDatabase.createCategory("水果"), LocalDatabase.lastError)
        for (var i = 1; i <= 401; ++i)
            verify(LocalDatabase.createProduct("商品" + i, 1, "斤", i), LocalDatabase.lastError)
    }

    function test_farCardPicks() {
        var picker = createTemporaryObject(pickerComponent, testCase)
        // Three pages: they may take more than one turn of the event loop.
        tryCompare(picker, "_loading", false)
        waitForRendering(picker)
        pickSpy.target = picker
        compare(picker.allProducts.length, 401)
        compare(picker.productModel.length, 401)
        var grid = findChild(picker, "productGrid")
        verify(findChild(picker, "productCard400") === null, "made before it is in view")
        grid.positionViewAtEnd()
        var last = null
        tryVerify(function() { last = findChild(picker, "productCard400"); return last !== null })
        waitForRendering(picker)
        mouseClick(last)
        compare(pickSpy.count, 1)
        compare(pickSpy.signalArguments[0][0], { Id: 1, Name: "商品1", UnitType: "斤", UnitPrice: 1, ImgUrl: "" })
        compare(picker.selectedRowId, 400)
        verify(last.selected)
        // The highlight grows over 120 ms.
        tryVerify(function() { return Math.abs(last.scale - 1.06) < 1e-9 }, 1000)
        compare(last.z, 10)
        mouseClick(findChild(picker, "categoryChip1"))
        compare(picker.selectedRowId, -1)
        verify(!last.selected)
    }
}
