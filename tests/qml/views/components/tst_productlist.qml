import QtQuick
import QtTest
import Tarvos

// The product picker over a real database: chips, the letter pop-up search,
// card presses and reloads.
TestCase {
    id: testCase
    name: "ProductList"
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

    property var picker: null

    // 水果: 苹果, 香蕉 (code PG-9); 蔬菜: 白菜 (barcode 69pg), 苹果梨; and a
    // product without category.
    function initTestCase() {
        verify(LocalDatabase.createCategory("水果"), LocalDatabase.lastError)
        verify(LocalDatabase.createCategory("蔬菜"), LocalDatabase.lastError)
        verify(LocalDatabase.createProduct("苹果", 1, "斤", 6.8))
        verify(LocalDatabase.createProduct("香蕉", 1, "斤", 3, "PG-9"))
        verify(LocalDatabase.createProduct("白菜", 2, "公斤", 2.5, "", "69pg"))
        verify(LocalDatabase.createProduct("苹果梨", 2, "斤", 4))
        verify(LocalDatabase.createProduct("<i>袋</i>", 0, "个", 0.5), LocalDatabase.lastError)
    }

    function init() {
        picker = createTemporaryObject(pickerComponent, testCase)
        verify(picker)
        // Chips and cards are placed at the first polish.
        waitForRendering(picker)
        pickSpy.target = picker
        pickSpy.clear()
    }

    function cardNames() {
        var out = []
        for (var i = 0; i < picker.productModel.length; ++i)
            out.push(picker.productModel[i].name)
        return out
    }

    function chip(categoryId) {
        var item = findChild(picker, "categoryChip" + categoryId)
        verify(item, "chip " + categoryId)
        return item
    }

    function card(rowId) {
        var item = null
        tryVerify(function() { item = findChild(picker, "productCard" + rowId); return item !== null })
        return item
    }

    function openKeyboard() {
        mouseClick(picker.searchField)
        tryCompare(picker.keyboardPopup, "opened", true)
    }

    function key(id) {
        var item = findChild(picker.keyboardPopup.contentItem, "key_" + id)
        verify(item, "key " + id)
        return item
    }

    function typeLetters(letters) {
        for (var i = 0; i < letters.length; ++i)
            mouseClick(key(letters[i]))
    }

    function confirmSearch() {
        mouseClick(key("confirm"))
        tryCompare(picker.keyboardPopup, "visible", false)
    }

    // Newest first within a sort: the database's order.
    function test_showsTheWholeCatalogueAtStart() {
        compare(picker.categoryModel.count, 3)
        compare(picker.categoryModel.get(0).name, "全部")
        compare(picker.categoryModel.get(1).name, "蔬菜")
        compare(picker.categoryModel.get(2).name, "水果")
        compare(cardNames(), ["<i>袋</i>", "苹果梨", "白菜", "香蕉", "苹果"])
        compare(picker.allProducts.length, 5)
        verify(chip(0).border.width === 2)
        verify(chip(1).border.width === 1)
    }

    function test_chipsFilterWithoutReadingAgain() {
        mouseClick(chip(1))
        compare(picker.selectedCategoryId, 1)
        compare(cardNames(), ["香蕉", "苹果"])
        verify(chip(1).border.width === 2)
        verify(chip(0).border.width === 1)
        mouseClick(chip(2))
        compare(cardNames(), ["苹果梨", "白菜"])
        mouseClick(chip(0))
        compare(cardNames().length, 5)
    }

    // Letters go through the pop-up into the field; "↩" reads and filters
    // by substring of name, category, code and barcode, then by pinyin.
    function test_searchThroughTheLetterPopup() {
        openKeyboard()
        typeLetters("PGX")
        mouseClick(key("backspace"))
        compare(picker.searchField.text, "PG")
        compare(cardNames().length, 5)
        confirmSearch()
        compare(picker.searchKeyword, "PG")
        compare(cardNames(), ["苹果梨", "白菜", "香蕉", "苹果"])
    }

    // The pop-up starts from what the field shows.
    function test_reopeningSeedsThePopupWithTheField() {
        openKeyboard()
        typeLetters("XJ")
        keyClick(Qt.Key_Escape)
        tryCompare(picker.keyboardPopup, "visible", false)
        openKeyboard()
        compare(picker.keyboardPopup.text, "XJ")
        typeLetters("A")
        compare(picker.searchField.text, "XJA")
    }

    function test_closingThePopupKeepsTheTextWithoutSearching() {
        openKeyboard()
        typeLetters("XJ")
        keyClick(Qt.Key_Escape)
        tryCompare(picker.keyboardPopup, "visible", false)
        compare(picker.searchField.text, "XJ")
        compare(cardNames().length, 5)
        mouseClick(findChild(picker, "searchButton"))
        compare(cardNames(), ["香蕉"])
    }

    // A chip filters with the keyword of the last load, not the field's text.
    function test_chipUsesTheKeywordOfTheLastLoad() {
        picker.loadProducts("蔬菜")
        compare(cardNames(), ["苹果梨", "白菜"])
        openKeyboard()
        typeLetters("XJ")
        // A press outside closes the pop-up; this one lands on a chip.
        mouseClick(chip(2))
        tryCompare(picker.keyboardPopup, "visible", false)
        compare(cardNames(), ["苹果梨", "白菜"])
        mouseClick(chip(1))
        compare(cardNames(), [])
    }

    function test_productWithoutCategoryOnlyUnderAll() {
        mouseClick(chip(1))
        verify(cardNames().indexOf("<i>袋</i>") < 0)
        mouseClick(chip(2))
        verify(cardNames().indexOf("<i>袋</i>") < 0)
        mouseClick(chip(0))
        verify(cardNames().indexOf("<i>袋</i>") >= 0)
    }

    function test_cardPressPicksEveryTime() {
        var pressed = card(4)
        compare(findChild(pressed, "cardName").text, "苹果")
        mousePress(pressed)
        compare(pickSpy.count, 1)
        compare(pickSpy.signalArguments[0][0], { Id: 1, Name: "苹果", UnitType: "斤", UnitPrice: 6.8, ImgUrl: "" })
        compare(picker.selectedRowId, 4)
        mouseRelease(pressed)
        mouseClick(pressed)
        compare(pickSpy.count, 2)
        mouseClick(chip(0))
        compare(picker.selectedRowId, -1)
    }

    function test_namesArePlainText() {
        var first = card(0)
        var name = findChild(first, "cardName")
        compare(name.text, "<i>袋</i>")
        compare(name.textFormat, Text.PlainText)
    }

    function test_searchRereadsTheCatalogue() {
        verify(LocalDatabase.createProduct("葡萄", 1, "斤", 12))
        compare(cardNames().indexOf("葡萄"), -1)
        mouseClick(findChild(picker, "searchButton"))
        compare(cardNames()[0], "葡萄")
        verify(LocalDatabase.deleteProduct(picker.productModel[0].productId))
    }

    // While a load runs a search reads nothing more; the load under way
    // filters by its keyword when it ends.
    function test_aSearchWhileLoadingKeepsItsKeyword() {
        verify(LocalDatabase.createProduct("葡萄", 1, "斤", 12))
        picker._loading = true
        picker.loadProducts(" 苹果 ")
        compare(picker.searchKeyword, "苹果")
        compare(cardNames().indexOf("葡萄"), -1, "nothing was read")
        picker._loading = false
        verify(LocalDatabase.deleteProduct(LocalDatabase.getProductList("葡萄").Data[0].Id))
    }
}
