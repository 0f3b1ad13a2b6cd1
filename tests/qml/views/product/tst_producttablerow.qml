import QtQuick
import QtTest
import Tarvos

// The rows of the product table, driven with the mouse: their look, the
// category and unit drop-downs, and the price typed on the page's keypad.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: pageComponent
        ProductManage { anchors.fill: parent }
    }

    QtObject {
        id: sparseDatabase
        property string lastError: ""
        function getCategoryList() { return [] }
        function getProductList() {
            return { Total: 2, Data: [{ Id: 1, Name: "空", UnitPrice: "abc" },
                                      { Id: 2, Name: "全", CategoryName: "", Code: "C1", Barcode: "B1",
                                        UnitType: "袋", UnitPrice: 3, ImgUrl: "" }] }
        }
    }

    ProductPageHarness {
        id: testCase
        name: "ProductTableRow"
        host: root
        pageComponent: pageComponent

        function init() {
            clearCatalogue()
        }

        function seedRows(count, withCategories) {
            if (withCategories) {
                for (const name of ["蔬菜", "水果", "干货"])
                    verify(LocalDatabase.createCategory(name))
            }
            for (let i = 0; i < count; ++i)
                verify(LocalDatabase.createProduct("商品" + i, withCategories ? categoryId("蔬菜") : 0,
                                                   "斤", 12.5, "", "", i))
        }

        // A press on the empty part of the toolbar, away from every row.
        function pressOutside() {
            mouseClick(page, page.width - 20, 10 + 76 + 10 + 18)
        }

        function cardArrow(index, card) {
            return findChild(rowChild(index, card), "cardArrow").text
        }

        function test_emptyTable_showsTheEmptyFooter() {
            makePage()
            const footer = findChild(child("productListView"), "productListFooter")
                    || child("productListView").footerItem
            compare(footer.height, 72)
            compare(child("productListView").count, 0)
            seedRows(1, false)
            page.loadProducts()
            compare(child("productListView").footerItem.height, 8)
        }

        function test_rowColours_andTheHighlight() {
            seedRows(5, false)
            makePage()
            compare(row(0).color, page.evenRowColor)
            compare(row(1).color, page.alternateRowColor)
            compare(row(2).color, page.evenRowColor)
            mouseClick(rowChild(3, "nameCell"))
            compare(page.selectedProductId, page.productModel.get(3).productId)
            compare(row(3).color, page.selectedRowColor)
            verify(rowChild(3, "selectionStrip").visible)
            mouseClick(rowChild(1, "codeCell"))
            compare(row(3).color, page.alternateRowColor)
            verify(!rowChild(3, "selectionStrip").visible)

            // The highlight follows the product when the list is rebuilt.
            const selected = page.selectedProductId
            verify(LocalDatabase.createProduct("最前", 0, "斤", 1, "", "", 0))
            page.loadProducts()
            const moved = [...Array(page.productModel.count).keys()]
                    .find(i => page.productModel.get(i).productId === selected)
            compare(row(moved).color, page.selectedRowColor)
        }

        // Rows as a database may give them: keys missing, texts empty, a price
        // that is no number.
        function test_emptyCells_showADash() {
            makePage({ database: sparseDatabase })
            for (const card of ["categoryCard", "unitCard"])
                compare(findChild(rowChild(0, card), "cardValue").text, "-")
            compare(rowChild(0, "codeCell").text, "-")
            compare(rowChild(0, "barcodeCell").text, "-")
            compare(rowChild(0, "unitPriceField").text, "0.00")
            verify(!rowChild(0, "productImage").visible, "no image: the placeholder")
            compare(rowChild(1, "codeCell").text, "C1")
            compare(rowChild(1, "barcodeCell").text, "B1")
            compare(rowChild(1, "unitPriceField").text, "3.00")
            compare(findChild(rowChild(1, "unitCard"), "cardValue").text, "袋")
        }

        function test_categoryDropdown_choosesInPlace() {
            seedRows(1, true)
            makePage()
            const productId = page.productModel.get(0).productId
            mouseClick(rowChild(0, "categoryCard"))
            const editor = rowChild(0, "categoryEditor")
            tryCompare(editor.popup, "opened", true)
            compare(page.editingCategoryProductId, productId)
            compare(cardArrow(0, "categoryCard"), "▲")
            compare(editor.currentIndex, page.categoryIndexById(categoryId("蔬菜")))

            const fruitIndex = page.categoryIndexById(categoryId("水果"))
            const entry = editor.popup.contentItem.itemAtIndex(fruitIndex)
            mouseClick(entry)
            tryCompare(editor.popup, "visible", false)
            expectToast("商品分类已更新", "success")
            compare(page.editingCategoryProductId, 0)
            compare(product("商品0").CategoryId, categoryId("水果"))
            compare(findChild(rowChild(0, "categoryCard"), "cardValue").text, "水果")
            compare(cardArrow(0, "categoryCard"), "▼")
        }

        function test_categoryDropdown_dismissedOrSameChoice_changesNothing() {
            seedRows(1, true)
            makePage()
            clearToast()
            mouseClick(rowChild(0, "categoryCard"))
            const editor = rowChild(0, "categoryEditor")
            tryCompare(editor.popup, "opened", true)
            pressOutside()
            tryCompare(editor.popup, "visible", false)
            compare(page.editingCategoryProductId, 0)

            mouseClick(rowChild(0, "categoryCard"))
            tryCompare(editor.popup, "opened", true)
            mouseClick(editor.popup.contentItem.itemAtIndex(editor.currentIndex))
            tryCompare(editor.popup, "visible", false)
            compare(page.editingCategoryProductId, 0)
            compare(toast().messageText, "", "the same category: no call, no toast")
        }

        function test_categoryDropdown_withoutCategories_warnsAndOpensAnEmptyList() {
            seedRows(1, false)
            makePage()
            mouseClick(rowChild(0, "categoryCard"))
            expectToast("请先创建分类", "warning")
            const editor = rowChild(0, "categoryEditor")
            tryCompare(editor.popup, "opened", true)
            compare(editor.count, 0)
            compare(page.editingCategoryProductId, 0)
            compare(cardArrow(0, "categoryCard"), "▼")
        }

        // Rows low on the page open their list upward, ending 6 above the card.
        function test_dropdowns_openUpOrDown_data() {
            return [
                { tag: "top row, category", index: 0, card: "categoryCard", editor: "categoryEditor", up: false },
                { tag: "low row, category", index: 6, card: "categoryCard", editor: "categoryEditor", up: true },
                { tag: "top row, unit", index: 0, card: "unitCard", editor: "unitEditor", up: false },
                { tag: "low row, unit", index: 6, card: "unitCard", editor: "unitEditor", up: true },
            ]
        }

        function test_dropdowns_openUpOrDown(row) {
            seedRows(8, true)
            makePage()
            const card = rowChild(row.index, row.card)
            const editor = rowChild(row.index, row.editor)
            const estimate = row.card === "unitCard" ? 296 : 136
            const top = card.mapToItem(page, 0, 0).y
            compare(page.shouldOpenCategoryPopupUp(top, card.height, estimate), row.up)
            mouseClick(card)
            tryCompare(editor.popup, "opened", true)
            const popupTop = editor.popup.y
            if (row.up) {
                const listHeight = editor.popup.contentItem.implicitHeight
                verify(listHeight > 0)
                compare(popupTop, card.y - Math.min(listHeight, estimate) - 6)
            } else {
                compare(popupTop, card.y + card.height + 6)
            }
            verify(editor.popup.width >= (row.card === "unitCard" ? 120 : 160))
            pressOutside()
            tryCompare(editor.popup, "visible", false)
        }

        function test_unitDropdown_storesTheChosenUnit_data() {
            return [
                { tag: "another unit", stored: "斤", choose: "箱", toast: "商品单位已更新", result: "箱" },
                { tag: "the same unit", stored: "斤", choose: "斤", toast: "", result: "斤" },
                { tag: "unit not among the options", stored: "袋", choose: "斤", toast: "商品单位已更新", result: "斤" },
            ]
        }

        function test_unitDropdown_storesTheChosenUnit(row) {
            verify(LocalDatabase.createProduct("有单位", 0, row.stored, 1))
            makePage()
            clearToast()
            mouseClick(rowChild(0, "unitCard"))
            const editor = rowChild(0, "unitEditor")
            tryCompare(editor.popup, "opened", true)
            compare(editor.count, 7)
            compare(editor.currentIndex, page.unitOptions.indexOf(row.stored))
            mouseClick(editor.popup.contentItem.itemAtIndex(page.unitOptions.indexOf(row.choose)))
            tryCompare(editor.popup, "visible", false)
            compare(toast().messageText, row.toast)
            compare(page.productModel.get(0).unitType, row.result)
            compare(DataImport.loadAllProducts(LocalDatabase)[0].UnitType, row.result)
            compare(page.editingUnitProductId, 0)
        }

        function test_priceEdit_onTheKeypad_data() {
            return [
                { tag: "a digit more", price: 12.5, keys: ["3"], typed: "12.53", stored: 12.53,
                  toast: "商品单价已更新" },
                { tag: "all digits removed", price: 8, keys: ["backspace"], typed: "", stored: 0,
                  toast: "商品单价已更新" },
                { tag: "dot on an empty text", price: 5, keys: ["backspace", ".", ".", "5"], typed: "0.5",
                  stored: 0.5, toast: "商品单价已更新" },
                { tag: "three decimals round", price: 1.239, keys: [], typed: "1.239", stored: 1.24,
                  toast: "商品单价已更新" },
                { tag: "a tie rounds up", price: 1, keys: ["backspace", "0", ".", "1", "2", "5"], typed: "0.125",
                  stored: 0.13, toast: "商品单价已更新" },
            ]
        }

        function test_priceEdit_onTheKeypad(row) {
            verify(LocalDatabase.createProduct("称重", 0, "斤", row.price))
            makePage()
            clearToast()
            openPriceEdit(0)
            compare(page.editingPriceIndex, 0)
            compare(rowChild(0, "unitPriceField").text, String(row.price))
            pressKeys(row.keys)
            compare(rowChild(0, "unitPriceField").text, row.typed)
            closeKeypad()
            compare(page.editingPriceIndex, -1)
            expectToast(row.toast, "success")
            compare(product("称重").UnitPrice, row.stored)
            compare(rowChild(0, "unitPriceField").text, ProductRules.formatPrice(row.stored))
        }

        // A digit typed and another control tapped right away (here "添加商品";
        // the header's work-area buttons, which end the page, alike): that
        // tap stores the price before its own action runs.
        function test_priceEdit_tapElsewhereAtOnce_storesTheTypedPrice() {
            verify(LocalDatabase.createProduct("称重", 0, "斤", 12.5))
            makePage()
            mouseClick(rowChild(0, "unitPriceField"))
            pressKeys(["3"])
            mouseClick(child("addProductButton"))
            compare(product("称重").UnitPrice, 12.53)
            compare(page.editingPriceIndex, -1)
        }

        // A tap on the price being edited starts the edit over from the stored
        // price: the typed digit is dropped, nothing is stored and no toast
        // shows, so the next sale still uses the stored price.
        function test_priceEdit_tapOnTheSameField_startsOver() {
            verify(LocalDatabase.createProduct("称重", 0, "斤", 12.5))
            makePage()
            clearToast()
            openPriceEdit(0)
            pressKeys(["3"])
            mouseClick(rowChild(0, "unitPriceField"))
            compare(product("称重").UnitPrice, 12.5)
            compare(rowChild(0, "unitPriceField").text, "12.5")
            compare(page.editingPriceIndex, 0)
            tryCompare(keypad(), "opened", true)
            closeKeypad()
            compare(product("称重").UnitPrice, 12.5)
            compare(page.productModel.get(0).unitPrice, 12.5)
            compare(toast().messageText, "")

            // Started over, a typed price is stored as ever.
            openPriceEdit(0)
            pressKeys(["3"])
            mouseClick(rowChild(0, "unitPriceField"))
            pressKeys(["backspace", "4"])
            closeKeypad()
            compare(product("称重").UnitPrice, 12.4)
            expectToast("商品单价已更新", "success")
        }

        // A price already of two decimals, opened and closed unchanged, makes no
        // database call: a call would fail on the product removed behind the page.
        function test_priceEdit_unchanged_makesNoDatabaseCall() {
            verify(LocalDatabase.createProduct("称重", 0, "斤", 2.5))
            makePage()
            verify(LocalDatabase.deleteProduct(page.productModel.get(0).productId))
            clearToast()
            openPriceEdit(0)
            closeKeypad()
            compare(toast().messageText, "")
        }

        function test_priceEdit_onAnotherRow_commitsTheFirstAndMovesTheKeypad() {
            seedRows(8, false)
            makePage()
            openPriceEdit(0)
            pressKeys(["1"])
            const other = uncoveredRow()
            verify(other > 0, "a row the keypad leaves free")
            mouseClick(rowChild(other, "unitPriceField"))
            compare(page.editingPriceIndex, other)
            tryCompare(keypad(), "opened", true)
            compare(rowChild(0, "unitPriceField").text, "12.51")
            compare(product(page.productModel.get(0).name).UnitPrice, 12.51)
            compare(rowChild(other, "unitPriceField").text, "12.5")
            closeKeypad()
            compare(product(page.productModel.get(other).name).UnitPrice, 12.5)
        }

        // The first row whose price field the open keypad does not cover.
        function uncoveredRow() {
            const pad = keypad().contentItem.mapToItem(page, 0, 0)
            const padWidth = keypad().contentItem.width
            const padHeight = keypad().contentItem.height
            for (let i = 1; i < page.productModel.count; ++i) {
                const field = rowChild(i, "unitPriceField")
                const centre = field.mapToItem(page, field.width / 2, field.height / 2)
                if (centre.y > page.height)
                    break
                const covered = centre.x >= pad.x && centre.x <= pad.x + padWidth
                        && centre.y >= pad.y && centre.y <= pad.y + padHeight
                if (!covered)
                    return i
            }
            return -1
        }

        // A reload while the keypad is open stores the typed price first, on
        // the product the edit was opened for, and ends the edit: the rows
        // it reads show what is stored.
        function test_priceEdit_reload_storesTheTypedPriceFirst() {
            verify(LocalDatabase.createProduct("甲", 0, "斤", 4, "", "", 5))
            makePage()
            openPriceEdit(0)
            pressKeys(["5"])
            verify(LocalDatabase.createProduct("乙", 0, "斤", 9, "", "", 0))
            page.refreshAll()
            compare(page.editingPriceIndex, -1)
            verify(!keypad().visible || !keypad().opened, "the keypad is closing")
            compare(page.productModel.get(0).name, "乙")
            pressKeys(["7"])
            tryCompare(keypad(), "visible", false)
            compare(product("甲").UnitPrice, 45)
            compare(product("乙").UnitPrice, 9)
            compare(page.productModel.get(1).unitPrice, 45)
            compare(page.productModel.get(0).unitPrice, 9)
        }

        function test_priceField_showsTwoDecimals_data() {
            return [
                { tag: "whole", price: 3, text: "3.00" },
                { tag: "one decimal", price: 12.5, text: "12.50" },
            ]
        }

        function test_priceField_showsTwoDecimals(row) {
            verify(LocalDatabase.createProduct("价", 0, "斤", row.price))
            makePage()
            compare(rowChild(0, "unitPriceField").text, row.text)
        }
    }
}
