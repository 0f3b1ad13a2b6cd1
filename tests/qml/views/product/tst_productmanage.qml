import QtQuick
import QtTest
import Tarvos

// The product page over the real database: what it loads, the category bar,
// deletion behind the confirmation and every toast of its own.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: pageComponent
        ProductManage { anchors.fill: parent }
    }

    // A catalogue that refuses every change and gives no reason, for the
    // page's own texts in that case.
    QtObject {
        id: refusingDatabase
        property string lastError: ""
        function getCategoryList() { return [{ Id: 1, Name: "蔬菜" }, { Id: 2, Name: "水果" }] }
        function getProductList() {
            return { Total: 1, Data: [{ Id: 7, Name: "白菜", CategoryId: 1, CategoryName: "蔬菜",
                                        UnitType: "斤", UnitPrice: 2 }] }
        }
        function createCategory() { return false }
        function deleteCategory() { return false }
        function deleteProduct() { return false }
        function updateProductCategory() { return false }
        function updateProductUnitType() { return false }
        function updateProductUnitPrice() { return false }
    }

    ProductPageHarness {
        id: testCase
        name: "ProductManage"
        host: root
        pageComponent: pageComponent

        function init() {
            clearCatalogue()
        }

        function seedCatalogue() {
            verify(LocalDatabase.createCategory("蔬菜"))
            verify(LocalDatabase.createCategory("水果"))
            verify(LocalDatabase.createProduct("白菜", categoryId("蔬菜"), "斤", 2.5, "BC", "690001", 2))
            verify(LocalDatabase.createProduct("苹果", categoryId("水果"), "公斤", 8, "", "", 1))
            verify(LocalDatabase.createProduct("散货", 0, "袋", 3, "", "", 3))
        }

        function test_load_fillsBothModelsInTheDatabaseOrder() {
            seedCatalogue()
            makePage()
            const categories = LocalDatabase.getCategoryList()
            compare(page.categoryModel.count, 2)
            for (let i = 0; i < categories.length; ++i) {
                compare(page.categoryModel.get(i).categoryId, categories[i].Id)
                compare(page.categoryModel.get(i).name, categories[i].Name)
            }
            compare(page.productModel.count, 3)
            const apple = page.productModel.get(0)
            compare(apple.name, "苹果")
            compare(apple.categoryName, "水果")
            compare(apple.unitPrice, 8)
            compare(apple.code, "")
            const loose = page.productModel.get(2)
            compare(loose.name, "散货")
            compare(loose.categoryId, 0)
            compare(loose.categoryName, "")
        }

        function test_load_showsTheFirst200Of250() {
            for (let i = 0; i < 250; ++i)
                verify(LocalDatabase.createProduct("商品" + i, 0, "斤", 1, "", "", i % 5))
            makePage()
            compare(page.productModel.count, 200)
            const first200 = LocalDatabase.getProductList("", 0, 200).Data
            compare(page.productModel.get(0).productId, first200[0].Id)
            compare(page.productModel.get(199).productId, first200[199].Id)
            const list = child("productListView")
            list.positionViewAtEnd()
            compare(list.count, 200)
        }

        function test_addCategory_data() {
            return [
                { tag: "new name", text: " 干货 ", toast: "分类已新增", type: "success", field: "", count: 3 },
                { tag: "spaces only", text: "   ", toast: "请输入分类名称", type: "warning", field: "   ", count: 2 },
                { tag: "existing name", text: "蔬菜", toastPrefix: "创建分类失败: ", type: "error", field: "蔬菜",
                  count: 2 },
            ]
        }

        function test_addCategory(row) {
            seedCatalogue()
            makePage()
            const field = child("categoryField")
            mouseClick(field)
            field.text = row.text
            keyClick(Qt.Key_Return)
            if (row.toastPrefix)
                verify(toast().messageText.startsWith(row.toastPrefix), toast().messageText)
            else
                compare(toast().messageText, row.toast)
            compare(toast().type, row.type)
            compare(field.text, row.field)
            compare(page.categoryModel.count, row.count)
            compare(LocalDatabase.getCategoryList().length, row.count)
        }

        function test_removeCategory_takesTheChipAwayAndKeepsItsProducts() {
            seedCatalogue()
            makePage()
            const fruit = categoryId("水果")
            const chipIndex = page.categoryIndexById(fruit)
            const chips = Array.from(child("categoryChipRow").children).filter(c => c.objectName === "categoryChip")
            mouseClick(findChild(chips[chipIndex], "categoryRemoveButton"))
            expectToast("分类已删除", "success")
            compare(page.categoryIndexById(fruit), -1)
            compare(page.pendingCategoryDeleteId, 0)
            const apple = page.productModel.get(0)
            compare(apple.name, "苹果")
            compare(apple.categoryId, 0)
            compare(apple.categoryName, "")
        }

        function test_deleteProduct_onlyAfterTheConfirmation_data() {
            return [
                { tag: "cancel", answer: "cancelButton", deleted: false },
                { tag: "escape", answer: "escape", deleted: false },
                { tag: "confirm", answer: "confirmButton", deleted: true },
            ]
        }

        function test_deleteProduct_onlyAfterTheConfirmation(row) {
            seedCatalogue()
            makePage()
            const appleId = page.productModel.get(0).productId
            mouseClick(rowChild(0, "nameCell"))
            compare(page.selectedProductId, appleId)
            clearToast()

            mouseClick(rowChild(0, "deleteProductButton"))
            const dialog = child("deleteProductDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.message, "是否删除该商品？")
            compare(page.pendingProductDeleteId, appleId)
            if (row.answer === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(dialog.footer, row.answer))
            tryCompare(dialog, "visible", false)
            compare(page.pendingProductDeleteId, 0)
            compare(product("苹果") === undefined, row.deleted)
            if (row.deleted) {
                expectToast("商品已删除", "success")
                compare(page.selectedProductId, 0)
                compare(page.productModel.count, 2)
            } else {
                compare(toast().messageText, "")
                compare(page.productModel.count, 3)
            }
        }

        // Every text the page shows of its own, with its type. The fixed
        // failure texts appear when the database refuses without a reason.
        function test_toasts_data() {
            const apple = () => page.productModel.get(0)
            return [
                { tag: "请输入分类名称", type: "warning", act: () => {
                    child("categoryField").text = " "
                    mouseClick(child("addCategoryButton"))
                } },
                { tag: "新增分类失败", type: "error", refusing: true, act: () => {
                    child("categoryField").text = "干货"
                    mouseClick(child("addCategoryButton"))
                } },
                { tag: "分类已新增", type: "success", act: () => {
                    child("categoryField").text = "干货"
                    mouseClick(child("addCategoryButton"))
                } },
                { tag: "无效的分类 ID", type: "warning", act: () => page.removeCategory(0) },
                { tag: "删除分类失败", type: "error", refusing: true, act: () => page.removeCategory(1) },
                { tag: "分类已删除", type: "success", act: () => page.removeCategory(categoryId("蔬菜")) },
                { tag: "无效的商品 ID", type: "warning", act: () => page.requestRemoveProduct(undefined) },
                { tag: "删除商品失败", type: "error", refusing: true, act: () => page.removeProduct(7) },
                { tag: "商品已删除", type: "success", act: () => page.removeProduct(apple().productId) },
                { tag: "请先创建分类", type: "warning", noCategories: true,
                  act: () => mouseClick(rowChild(0, "categoryCard")) },
                { tag: "分类不存在", type: "warning",
                  act: () => page.updateProductCategory(0, apple().productId, 99999) },
                { tag: "更新商品分类失败", type: "error", refusing: true,
                  act: () => page.updateProductCategory(0, 7, 2) },
                { tag: "商品分类已更新", type: "success",
                  act: () => page.updateProductCategory(0, apple().productId, categoryId("蔬菜")) },
                { tag: "商品单位不能为空", type: "warning",
                  act: () => page.updateProductUnitType(0, apple().productId, "  ") },
                { tag: "更新商品单位失败", type: "error", refusing: true,
                  act: () => page.updateProductUnitType(0, 7, "箱") },
                { tag: "商品单位已更新", type: "success",
                  act: () => page.updateProductUnitType(0, apple().productId, "箱") },
                { tag: "商品单价格式不正确", type: "warning", act: () => {
                    openPriceEdit(0)
                    page.editingPriceText = "1e"
                    closeKeypad()
                } },
                { tag: "更新商品单价失败", type: "error", refusing: true, act: () => {
                    openPriceEdit(0)
                    pressKeys(["5"])
                    closeKeypad()
                } },
                { tag: "商品单价已更新", type: "success", act: () => {
                    openPriceEdit(0)
                    pressKeys(["5"])
                    closeKeypad()
                } },
            ]
        }

        function test_toasts(row) {
            if (!row.noCategories)
                seedCatalogue()
            else
                verify(LocalDatabase.createProduct("白菜", 0, "斤", 2))
            makePage(row.refusing ? { database: refusingDatabase } : {})
            clearToast()
            row.act()
            expectToast(row.tag, row.type)
        }

        function test_databaseReasons_reachTheToast() {
            seedCatalogue()
            makePage()
            const apple = page.productModel.get(0)
            verify(LocalDatabase.deleteProduct(apple.productId))
            page.updateProductUnitType(0, apple.productId, "箱")
            expectToast("商品不存在或已删除", "error")
            compare(page.productModel.get(0).unitType, "公斤", "the model stays as it was")
        }

        function test_functions_normaliseTheirIds_data() {
            return [
                { tag: "missing", value: undefined, normalised: 0 },
                { tag: "null", value: null, normalised: 0 },
                { tag: "text", value: "12", normalised: 12 },
            ]
        }

        function test_functions_normaliseTheirIds(row) {
            makePage()
            compare(page.categoryIndexById(row.value), -1)
            compare(page.hasCategory(row.value), false)
            page.beginUnitEdit(row.value)
            compare(page.editingUnitProductId, row.normalised)
        }
    }
}
