import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The product creation drawer on the product page: how it opens, its checks
// in order, the search text it stores and what a refused creation leaves.
Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: pageComponent
        ProductManage { anchors.fill: parent }
    }

    ProductPageHarness {
        id: testCase
        name: "ProductCreateDrawer"
        host: root
        pageComponent: pageComponent

        property var drawer: null

        function init() {
            clearCatalogue()
        }

        function openDrawer() {
            makePage()
            drawer = child("productCreateDrawer")
            mouseClick(child("addProductButton"))
            tryCompare(drawer, "opened", true)
            return drawer
        }

        function field(name) {
            return findChild(drawer.contentItem, name)
        }

        function fill(values) {
            for (const name in values) {
                if (name === "unitCombo")
                    field(name).editText = values[name]
                else
                    field(name).text = values[name]
            }
        }

        function submit() {
            mouseClick(field("submitButton"))
        }

        function test_opening_startsFromAnEmptyForm() {
            verify(LocalDatabase.createCategory("蔬菜"))
            openDrawer()
            compare(drawer.width, 440)
            compare(drawer.height, page.height)
            compare(drawer.categoryModel.count, 2)
            compare(drawer.categoryModel.get(0).name, "全部")
            compare(field("categoryCombo").currentIndex, 0)
            compare(drawer.selectedCategoryId, 0)
            compare(field("unitCombo").editText, "斤")
            for (const name of ["productNameField", "priceField", "codeField", "barcodeField", "sortField"])
                compare(field(name).text, "", name)
            compare(drawer.imagePreviewUrl, "")

            fill({ productNameField: "半截", priceField: "3" })
            field("categoryCombo").currentIndex = 1
            drawer.imagePreviewUrl = "file:///nowhere.png"
            field("cancelButton").clicked()
            tryCompare(drawer, "visible", false)
            mouseClick(child("addProductButton"))
            tryCompare(drawer, "opened", true)
            compare(field("productNameField").text, "")
            compare(field("categoryCombo").currentIndex, 0)
            compare(drawer.selectedCategoryId, 0)
            compare(drawer.imagePreviewUrl, "")
        }

        function test_checks_inOrder_data() {
            const valid = { productNameField: "白菜", unitCombo: "斤", priceField: "2.5", sortField: "" }
            function changed(changes) { return Object.assign({}, valid, changes) }
            return [
                { tag: "only the first failure", values: { productNameField: "  ", unitCombo: "", priceField: "" },
                  toast: "请填写商品名称" },
                { tag: "unit of spaces", values: changed({ unitCombo: "  " }), toast: "请选择商品单位" },
                { tag: "no price", values: changed({ priceField: "" }), toast: "请填写商品单价" },
                { tag: "negative price", values: changed({ priceField: "-1" }), toast: "商品单价格式不正确" },
                { tag: "decimal comma", values: changed({ priceField: "12,5" }), toast: "商品单价格式不正确" },
                { tag: "infinite price", values: changed({ priceField: "Infinity" }), toast: "商品单价格式不正确" },
                { tag: "fraction sort", values: changed({ sortField: "2.5" }), toast: "排序必须为非负整数" },
                { tag: "letters sort", values: changed({ sortField: "abc" }), toast: "排序必须为非负整数" },
                { tag: "sort beyond 32 bits", values: changed({ sortField: "2147483648" }), toast: "排序必须为非负整数" },
                { tag: "infinite sort", values: changed({ sortField: "Infinity" }), toast: "排序必须为非负整数" },
            ]
        }

        function test_checks_inOrder(row) {
            openDrawer()
            fill(row.values)
            submit()
            const message = findChild(drawer.contentItem, "messagePopup")
            compare(message.messageText, row.toast)
            compare(message.type, "warning")
            verify(drawer.opened, "the drawer stays open")
            compare(DataImport.loadAllProducts(LocalDatabase).length, 0)
        }

        function test_submit_createsTheProductWithItsSearchText() {
            verify(LocalDatabase.createCategory("蔬菜"))
            openDrawer()
            const created = createTemporaryObject(signalSpy, testCase, { target: drawer, signalName: "productCreated" })
            fill({ productNameField: " 白菜 ", unitCombo: " 袋 ", priceField: " 1e2 ", codeField: "BC-1",
                   barcodeField: "690001", sortField: "3.0" })
            field("categoryCombo").currentIndex = 1
            compare(drawer.selectedCategoryId, categoryId("蔬菜"))
            submit()
            const message = findChild(drawer.contentItem, "messagePopup")
            compare(message.messageText, "商品已新增")
            compare(message.type, "success")
            tryCompare(drawer, "visible", false)
            compare(created.count, 1)

            const stored = product("白菜")
            compare(stored.UnitType, "袋")
            compare(stored.UnitPrice, 100)
            compare(stored.Code, "BC-1")
            compare(stored.Barcode, "690001")
            compare(stored.Sort, 3)
            compare(stored.CategoryId, categoryId("蔬菜"))
            compare(stored.Pinyin, "bc baicai bai cai")
            compare(page.productModel.get(0).name, "白菜", "the page reloaded")
            compare(drawer.unitOptions.indexOf("袋"), -1, "a typed unit is not added to the options")
        }

        function test_submit_refusedByTheDatabase_keepsTheForm_data() {
            return [
                { tag: "code of another product", values: { codeField: "DUP" }, prefix: "创建商品失败: " },
                { tag: "image too large", image: 3 * 1024 * 1024 + 1, text: "商品图片大小不能超过 3M" },
                { tag: "image missing", imagePath: "/nonexistent/picture.png", text: "商品图片文件不存在" },
            ]
        }

        function test_submit_refusedByTheDatabase_keepsTheForm(row) {
            verify(LocalDatabase.createProduct("已有", 0, "斤", 1, "DUP"))
            openDrawer()
            fill(Object.assign({ productNameField: "新品", unitCombo: "斤", priceField: "2" }, row.values))
            if (row.image) {
                const path = TestPaths.testRoot + "/large.png"
                verify(files.write(path, row.image))
                drawer.imageSourcePath = "file://" + path
            }
            if (row.imagePath)
                drawer.imageSourcePath = "file://" + row.imagePath
            submit()
            const message = findChild(drawer.contentItem, "messagePopup")
            if (row.prefix)
                verify(message.messageText.startsWith(row.prefix), message.messageText)
            else
                compare(message.messageText, row.text)
            compare(message.type, "error")
            verify(drawer.opened)
            compare(field("productNameField").text, "新品")
            compare(drawer.submitting, false)
            compare(field("submitButton").text, "确定")
            compare(product("新品"), undefined)
        }

        function test_noCategories_offersOnlyAll() {
            openDrawer()
            compare(drawer.categoryModel.count, 1)
            fill({ productNameField: "散货", unitCombo: "斤", priceField: "0" })
            submit()
            tryCompare(drawer, "visible", false)
            compare(product("散货").CategoryId, null)
            compare(product("散货").UnitPrice, 0)
        }

        // Opens the unit list with a tap on its arrow and taps the entry.
        function pickUnit(unit) {
            const combo = field("unitCombo")
            mouseClick(combo.indicator)
            tryCompare(combo.popup, "opened", true)
            const list = combo.popup.contentItem
            const entry = list.itemAtIndex(drawer.unitOptions.indexOf(unit))
            verify(entry, unit)
            mouseClick(entry)
            tryCompare(combo.popup, "visible", false)
        }

        // The list marks what the field holds, so that a pick of any entry is
        // the unit stored: at opening (斤), after the previous product's
        // pick, and after a typed unit.
        function test_unitPick_isTheStoredUnit() {
            openDrawer()
            const combo = field("unitCombo")
            compare([combo.editText, combo.currentIndex], ["斤", 1])
            fill({ productNameField: "牛肉", priceField: "60" })
            pickUnit("公斤")
            compare([combo.editText, drawer.selectedUnit], ["公斤", "公斤"])
            submit()
            tryCompare(drawer, "visible", false)
            compare(product("牛肉").UnitType, "公斤")

            // Reopened: the field reads 斤 again and the list marks it.
            mouseClick(child("addProductButton"))
            tryCompare(drawer, "opened", true)
            compare([combo.editText, combo.currentIndex], ["斤", 1])
            fill({ productNameField: "羊肉", priceField: "50" })
            pickUnit("公斤")
            compare(combo.editText, "公斤")

            // A unit typed that is not in the list: no entry is marked, and
            // a pick puts its text back in.
            combo.contentItem.forceActiveFocus()
            combo.contentItem.selectAll()
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_G)
            compare([combo.editText, combo.currentIndex, drawer.selectedUnit], ["bag", -1, "bag"])
            pickUnit("公斤")
            compare([combo.editText, combo.currentIndex], ["公斤", 0])
            submit()
            tryCompare(drawer, "visible", false)
            compare(product("羊肉").UnitType, "公斤")
        }

        // "确定" tapped twice, the second tap while the drawer slides out:
        // one product is stored and the page told once.
        function test_submit_doubleTap_storesOneProduct() {
            openDrawer()
            const created = createTemporaryObject(signalSpy, testCase, { target: drawer, signalName: "productCreated" })
            fill({ productNameField: "鸡蛋", priceField: "1" })
            submit()
            submit()
            tryCompare(drawer, "visible", false)
            compare(DataImport.loadAllProducts(LocalDatabase).filter(p => p.Name === "鸡蛋").length, 1)
            compare(created.count, 1)
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }

        FileProbe { id: files }
    }
}
