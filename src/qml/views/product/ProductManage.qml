import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.platform as Platform
import Tarvos

// The product management work area: the category bar, the table of the first
// 200 products with their category, unit and price edited in place, deletion
// behind a confirmation, the creation drawer, and the catalogue
// synchronisation that the header's "同步数据" asks for.
Rectangle {
    id: page
    objectName: "productManage"

    // Colours; where the Material style gives one, it wins over the fallback.
    readonly property color pageBackground: "#f5f5f5"
    readonly property color panelColor: ProductRules.styleColor(Material.background, "#FFFFFF")
    readonly property color surfaceColor: Qt.rgba(1, 1, 1, 1)
    readonly property color borderColor: Qt.rgba(0, 0, 0, 0.08)
    readonly property color tableHeaderColor: Qt.rgba(0, 0, 0, 0.035)
    readonly property color evenRowColor: Qt.rgba(1, 1, 1, 1)
    readonly property color alternateRowColor: Qt.rgba(0.98, 0.98, 0.98, 1)
    readonly property color hoverTintColor: Qt.rgba(primaryColor.r, primaryColor.g, primaryColor.b, 0.08)
    readonly property color selectedRowColor: Qt.rgba(primaryColor.r, primaryColor.g, primaryColor.b, 0.12)
    readonly property color editableCellBorderColor: Qt.rgba(primaryColor.r, primaryColor.g, primaryColor.b, 0.32)
    readonly property color primaryColor: ProductRules.styleColor(Material.primary, "#2563EB")
    readonly property color secondaryColor: "#10B981"
    readonly property color errorColor: "#D32F2F"
    readonly property color textColor: ProductRules.styleColor(Material.foreground, "#222222")
    readonly property color hintColor: ProductRules.styleColor(Material.hintTextColor, "#7A7A7A")

    readonly property var unitOptions: ProductRules.UNIT_OPTIONS

    // Editing state; ids are database ids, 0 = none.
    property int selectedProductId: 0
    property int pendingCategoryDeleteId: 0
    property int pendingProductDeleteId: 0
    property int editingCategoryProductId: 0
    property int editingUnitProductId: 0
    // The price being typed on the keypad: the product, its row and the text.
    property alias editingPriceProductId: priceEdit.key
    property alias editingPriceIndex: priceEdit.index
    property alias editingPriceText: priceEdit.text

    // Catalogue synchronisation.
    property int demoImportRequestId: 0
    property bool demoImportRunning: false
    readonly property string demoImportTempDir: String(Platform.StandardPaths.writableLocation(
                                                           Platform.StandardPaths.AppLocalDataLocation))
                                                + "/images/demo-import-cache"
    readonly property string demoImportAuthAccountKey: "system/authAccount"
    readonly property string demoImportAuthPasswordKey: "system/authPassword"
    // The catalogue service; empty means the one this build names.
    property string demoImportBaseUrl: ""
    // Requests for a synchronisation that this page has handled, a run or a warning each.
    property int _syncStartCount: 0
    property int _handledImportRequestId: 0
    property bool _importRequestsReady: false
    // Shared with the closures of a running synchronisation, which outlive the page.
    property var _pageLife: ({ alive: true })

    // The catalogue the page edits; tests hand in one that fails on demand.
    property var database: LocalDatabase

    property alias categoryModel: categoryModel
    property alias productModel: productModel

    color: pageBackground

    function _id(value) {
        return value === undefined || value === null ? 0 : Number(value)
    }

    function _text(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function showStatus(message, isError) {
        messagePopup.notify(_text(message), isError ? "error" : "success")
    }

    function showWarning(message) {
        messagePopup.notify(_text(message), "warning")
    }

    function _showDatabaseError(fallback) {
        showStatus(database.lastError !== "" ? database.lastError : fallback, true)
    }

    function formatPrice(value) {
        return ProductRules.formatPrice(value)
    }

    function loadCategories() {
        const entries = ProductCatalog.categoryRows(database.getCategoryList())
        categoryModel.clear()
        categoryModel.append(entries)
    }

    // A price being typed is stored before the rows are read again.
    function loadProducts() {
        commitPriceEdit(false)
        const reply = database.getProductList("", 0, 200)
        const rows = reply && reply.Data ? reply.Data : []
        productModel.clear()
        for (let i = 0; i < rows.length; ++i) {
            const row = rows[i] || {}
            productModel.append({
                productId: _id(row.Id), name: _text(row.Name), imgUrl: _text(row.ImgUrl),
                categoryId: _id(row.CategoryId), categoryName: _text(row.CategoryName),
                code: _text(row.Code), barcode: _text(row.Barcode), unitType: _text(row.UnitType),
                // Always a number: a list model keeps the first row's type for every row.
                unitPrice: row.UnitPrice === undefined || row.UnitPrice === null ? 0 : Number(row.UnitPrice)
            })
        }
    }

    function refreshAll() {
        loadCategories()
        loadProducts()
    }

    function categoryIndexById(categoryId) {
        const id = _id(categoryId)
        for (let i = 0; i < categoryModel.count; ++i) {
            if (categoryModel.get(i).categoryId === id)
                return i
        }
        return -1
    }

    function hasCategory(categoryId) {
        return _id(categoryId) > 0 && categoryIndexById(categoryId) >= 0
    }

    function shouldOpenCategoryPopupUp(cardY, cardHeight, estimatedPopupHeight) {
        return ProductRules.opensUpward(height, cardY, cardHeight, estimatedPopupHeight)
    }

    function _productRow(productIndex) {
        return productIndex >= 0 && productIndex < productModel.count ? productModel.get(productIndex) : null
    }

    function addCategory() {
        const name = categoryBar.categoryName.trim()
        if (name === "") {
            showWarning(qsTr("请输入分类名称"))
            return
        }
        if (!database.createCategory(name)) {
            _showDatabaseError(qsTr("新增分类失败"))
            return
        }
        categoryBar.clearCategoryName()
        loadCategories()
        showStatus(qsTr("分类已新增"), false)
    }

    function removeCategory(categoryId) {
        const id = _id(categoryId)
        if (id <= 0) {
            showWarning(qsTr("无效的分类 ID"))
            return
        }
        if (id === pendingCategoryDeleteId || !hasCategory(id))
            return
        const index = categoryIndexById(id)
        pendingCategoryDeleteId = id
        if (!database.deleteCategory(id)) {
            pendingCategoryDeleteId = 0
            _showDatabaseError(qsTr("删除分类失败"))
            return
        }
        pendingCategoryDeleteId = 0
        if (index >= 0)
            categoryModel.remove(index)
        loadProducts()
        showStatus(qsTr("分类已删除"), false)
    }

    function requestRemoveProduct(productId) {
        const id = _id(productId)
        if (id <= 0) {
            showWarning(qsTr("无效的商品 ID"))
            return
        }
        pendingProductDeleteId = id
        deleteProductDialog.open()
    }

    function removeProduct(productId) {
        const id = _id(productId)
        if (id <= 0) {
            showWarning(qsTr("无效的商品 ID"))
            return
        }
        if (!database.deleteProduct(id)) {
            _showDatabaseError(qsTr("删除商品失败"))
            return
        }
        if (selectedProductId === id)
            selectedProductId = 0
        loadProducts()
        showStatus(qsTr("商品已删除"), false)
    }

    function beginCategoryEdit(productId) {
        const id = _id(productId)
        if (id <= 0) {
            showWarning(qsTr("无效的商品 ID"))
            return
        }
        if (categoryModel.count === 0) {
            showWarning(qsTr("请先创建分类"))
            return
        }
        editingCategoryProductId = id
    }

    function updateProductCategory(productIndex, productId, categoryId) {
        editingCategoryProductId = 0
        const id = _id(productId)
        const category = _id(categoryId)
        if (id <= 0) {
            showWarning(qsTr("无效的商品 ID"))
            return
        }
        if (category <= 0) {
            showWarning(qsTr("无效的分类 ID"))
            return
        }
        const categoryIndex = categoryIndexById(category)
        if (categoryIndex < 0) {
            showWarning(qsTr("分类不存在"))
            return
        }
        const row = _productRow(productIndex)
        if (row && row.categoryId === category)
            return
        if (!database.updateProductCategory(id, category)) {
            _showDatabaseError(qsTr("更新商品分类失败"))
            return
        }
        if (row) {
            productModel.setProperty(productIndex, "categoryId", category)
            productModel.setProperty(productIndex, "categoryName", categoryModel.get(categoryIndex).name)
        }
        showStatus(qsTr("商品分类已更新"), false)
    }

    function beginUnitEdit(productId) {
        const id = _id(productId)
        if (id <= 0) {
            showWarning(qsTr("无效的商品 ID"))
            return
        }
        editingUnitProductId = id
    }

    function updateProductUnitType(productIndex, productId, unitType) {
        editingUnitProductId = 0
        const id = _id(productId)
        if (id <= 0) {
            showWarning(qsTr("无效的商品 ID"))
            return
        }
        const unit = _text(unitType).trim()
        if (unit === "") {
            showWarning(qsTr("商品单位不能为空"))
            return
        }
        const row = _productRow(productIndex)
        if (row && _text(row.unitType) === unit)
            return
        if (!database.updateProductUnitType(id, unit)) {
            _showDatabaseError(qsTr("更新商品单位失败"))
            return
        }
        if (row)
            productModel.setProperty(productIndex, "unitType", unit)
        showStatus(qsTr("商品单位已更新"), false)
    }

    function beginPriceEdit(productIndex, productId, field) {
        const id = _id(productId)
        const row = _productRow(productIndex)
        if (id <= 0 || !row) {
            showWarning(qsTr("无效的商品 ID"))
            return
        }
        priceEdit.begin(productIndex, "price", field, id)
    }

    function appendPriceDigit(digit) { priceEdit.appendDigit(digit) }
    function appendPriceDot() { priceEdit.appendDot() }
    function backspacePriceDigit() { priceEdit.backspace() }

    // The row of a product, by id: a reload while the keypad is open may have
    // moved it, and the price belongs to the product the edit was opened for.
    function _productIndexById(productId, expectedIndex) {
        const row = _productRow(expectedIndex)
        if (row && row.productId === productId)
            return expectedIndex
        for (let i = 0; i < productModel.count; ++i) {
            if (productModel.get(i).productId === productId)
                return i
        }
        return -1
    }

    function commitPriceEdit(skipClose) {
        priceEdit.commit()
        if (!skipClose)
            priceKeypad.close()
    }

    // Stores a committed price of a product, rounded to the cent, when it
    // differs from the one shown.
    function _storePrice(productId, expectedIndex, text) {
        const value = ProductRules.priceFromText(text)
        const index = _productIndexById(productId, expectedIndex)
        if (index < 0)
            return
        if (!ProductRules.isPriceValue(value)) {
            showWarning(qsTr("商品单价格式不正确"))
            return
        }
        const rounded = ProductRules.roundPrice(value)
        const current = Number(productModel.get(index).unitPrice)
        if (current === rounded)
            return
        if (!database.updateProductUnitPrice(productId, rounded)) {
            _showDatabaseError(qsTr("更新商品单价失败"))
            return
        }
        productModel.setProperty(index, "unitPrice", rounded)
        showStatus(qsTr("商品单价已更新"), false)
    }

    function _settingText(key) {
        const value = SettingsStore.value(key, "")
        return value === undefined || value === null ? "" : String(value)
    }

    function startDemoDataImport() {
        _syncStartCount += 1
        if (demoImportRunning) {
            showWarning(qsTr("同步数据正在进行中"))
            return
        }
        demoImportRunning = true
        showStatus(qsTr("开始同步数据，请稍候"), false)
        const options = {
            owner: page, bindTarget: page, network: Network, tools: Tools, localDatabase: database,
            account: _settingText(demoImportAuthAccountKey).trim(),
            password: _settingText(demoImportAuthPasswordKey),
            tempDir: demoImportTempDir
        }
        if (demoImportBaseUrl !== "")
            options.baseUrl = demoImportBaseUrl
        const life = _pageLife
        DataImport.runImport(options).then(result => {
            if (!life.alive)
                return
            demoImportRunning = false
            refreshAll()
            showStatus(qsTr("同步数据完成，分类 ") + result.categoryCount + qsTr(" 条，商品 ")
                       + result.productCount + qsTr(" 条"), false)
        }, error => {
            if (!life.alive)
                return
            demoImportRunning = false
            showStatus(error && error.message ? error.message : qsTr("同步数据失败"), true)
        })
    }

    // The counter's value at creation is the baseline: opening the page starts
    // nothing, and every later rise is one request.
    onDemoImportRequestIdChanged: {
        if (!_importRequestsReady || demoImportRequestId <= _handledImportRequestId)
            return
        _handledImportRequestId = demoImportRequestId
        startDemoDataImport()
    }

    Component.onCompleted: {
        _handledImportRequestId = demoImportRequestId
        _importRequestsReady = true
        refreshAll()
    }

    Component.onDestruction: _pageLife.alive = false

    ListModel { id: categoryModel }
    ListModel { id: productModel }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        ProductCategoryBar {
            id: categoryBar
            page: page
            Layout.fillWidth: true
            Layout.preferredHeight: 76
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            FilledButton {
                objectName: "addProductButton"
                text: qsTr("添加商品")
                fill: page.primaryColor
                cornerRadius: height / 2
                Layout.preferredWidth: 108
                Layout.preferredHeight: 36
                onClicked: productCreateDrawer.openDrawer()
            }

            Item { Layout.fillWidth: true }
        }

        ProductTable {
            id: productTable
            page: page
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    Message {
        id: messagePopup
        objectName: "messagePopup"
    }

    NumericKeypadPopup {
        id: priceKeypad
        objectName: "priceKeypad"
    }

    KeypadEditSession {
        id: priceEdit
        keypad: priceKeypad
        startText: function(index, field) { return ProductRules.priceEditText(page._productRow(index).unitPrice) }
        onCommitted: function(index, field, text, typed, key) { page._storePrice(key, index, text) }
    }

    ConfirmDialog {
        id: deleteProductDialog
        objectName: "deleteProductDialog"
        title: ""
        message: qsTr("是否删除该商品？")
        onConfirmed: {
            if (page.pendingProductDeleteId > 0)
                page.removeProduct(page.pendingProductDeleteId)
            page.pendingProductDeleteId = 0
        }
        onCancelled: page.pendingProductDeleteId = 0
        onClosed: page.pendingProductDeleteId = 0
    }

    ProductCreateDrawer {
        id: productCreateDrawer
        objectName: "productCreateDrawer"
        parent: page
        database: page.database
        onProductCreated: page.refreshAll()
    }
}
