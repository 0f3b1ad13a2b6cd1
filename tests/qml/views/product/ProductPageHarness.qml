import QtQuick
import QtTest
import Tarvos

// What the product page tests share: a clean catalogue, the page made over
// the real database (or one that refuses every change), and the ways an
// operator reaches its rows, its toast and its keypad.
TestCase {
    id: harness
    when: windowShown

    property Item host: null
    property Component pageComponent: null
    property var page: null

    function clearCatalogue() {
        for (const product of DataImport.loadAllProducts(LocalDatabase))
            verify(LocalDatabase.deleteProduct(product.Id))
        for (const category of LocalDatabase.getCategoryList())
            verify(LocalDatabase.deleteCategory(category.Id))
    }

    function categoryId(name) {
        const row = LocalDatabase.getCategoryList().find(c => c.Name === name)
        return row ? row.Id : 0
    }

    function product(name) {
        return DataImport.loadAllProducts(LocalDatabase).find(p => p.Name === name)
    }

    function makePage(properties) {
        page = createTemporaryObject(pageComponent, host, properties || {})
        verify(page)
        waitForRendering(page)
        return page
    }

    function child(name) {
        return findChild(page, name)
    }

    function toast() {
        return child("messagePopup")
    }

    // Forget the last toast, so that "no toast" can be seen.
    function clearToast() {
        toast().close()
        toast().messageText = ""
    }

    function expectToast(text, type) {
        compare(toast().messageText, text)
        compare(toast().type, type)
        verify(toast().visible)
    }

    function row(index) {
        const list = child("productListView")
        list.positionViewAtIndex(index, ListView.Contain)
        const item = list.itemAtIndex(index)
        verify(item, "row " + index)
        return item
    }

    function rowChild(index, name) {
        return findChild(row(index), name)
    }

    function keypad() {
        return child("priceKeypad")
    }

    function pressKeys(keys) {
        for (const key of keys)
            mouseClick(findChild(keypad().contentItem, "key_" + key))
    }

    function closeKeypad() {
        mouseClick(findChild(keypad().contentItem, "closeButton"))
        tryCompare(keypad(), "visible", false)
    }

    function openPriceEdit(index) {
        mouseClick(rowChild(index, "unitPriceField"))
        tryCompare(keypad(), "opened", true)
    }
}
