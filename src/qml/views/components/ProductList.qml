import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The product picker: a search field filled on the letter pop-up, "查找", a
// strip of category chips and a grid of product cards. It holds the whole
// catalogue in memory, filters it by category and keyword, and reports a
// pressed card as a SelectedProduct.
Rectangle {
    id: root

    property int selectedCategoryId: 0
    property string searchKeyword: ""
    property var allProducts: []
    property int selectedRowId: -1
    property bool _loading: false
    // The catalogue read under way (ProductCatalog.startRead), null between
    // loads.
    property var _read: null
    // The pages of a load: the catalogue as it stood when the load began,
    // however many turns the load takes and whatever is written meanwhile.
    property CatalogueSnapshot _catalogue: CatalogueSnapshot {}

    readonly property color _bg: Material.background
    readonly property color _surface: "#F7F7F7"
    readonly property color _divider: Material.dividerColor
    readonly property color _hint: Material.hintTextColor
    readonly property color _primary: Material.primary

    // The cards: the catalogue entries that pass the filter, in order. A
    // plain list, so that filtering thousands of products takes no list
    // model copy; the grid makes only the cards in view.
    property var productModel: []
    readonly property alias categoryModel: categoryModel
    readonly property alias searchField: searchField
    readonly property alias keyboardPopup: keyboardPopup

    signal itemSelected(var item)

    height: 640
    Layout.margins: 10
    color: _bg
    border.width: 1
    border.color: _divider
    radius: 8
    clip: true

    function refreshData() {
        loadCategories()
        loadProducts(searchField.text)
    }

    function loadCategories() {
        categoryModel.clear()
        categoryModel.append(ProductCatalog.categoryEntries(LocalDatabase.getCategoryList()))
    }

    // The catalogue is read a few pages per turn of the event loop, so that
    // the window goes on painting while thousands of products load; the
    // cards change once, when the whole catalogue is in. Between two turns a
    // synchronisation or a deletion may write to the catalogue: the pages all
    // come from a snapshot taken when the load began, so that no product is
    // listed twice or skipped. A catalogue of fewer than 200 products is read
    // and shown before this returns. A search asked for while a load runs
    // reads nothing more: its keyword filters the catalogue that load is
    // reading afresh, so that it is not lost.
    function loadProducts(keyword) {
        searchKeyword = keyword === undefined || keyword === null ? "" : String(keyword).trim()
        if (_loading)
            return
        _loading = true
        _catalogue.take()
        _read = ProductCatalog.startRead(_productPage)
        _readPages()
    }

    function _readPages() {
        if (!ProductCatalog.readPages(_read, ProductCatalog.TurnBudgetMs)) {
            nextPages.start()
            return
        }
        _catalogue.release()
        allProducts = _read.entries
        _read = null
        applyFilters()
        _loading = false
    }

    // The whole catalogue at once, as a new list of catalogue entries.
    function _loadAllProductsFromDatabase() {
        return ProductCatalog.readAll(_productPage)
    }

    function _productPage(pageIndex, pageSize) {
        return _catalogue.getProductList("", pageIndex, pageSize)
    }

    function _matchesKeyword(item, keyword) {
        return ProductCatalog.matchesKeyword(item, keyword, _pinyinMatch)
    }

    function _pinyinMatch(text, keyword) {
        return Pinyin.match(text, keyword)
    }

    function applyFilters() {
        selectedRowId = -1
        productModel = ProductCatalog.filter(allProducts, selectedCategoryId, searchKeyword, _pinyinMatch)
    }

    function _pick(rowId, entry) {
        selectedRowId = rowId
        itemSelected(ProductCatalog.selectedProduct(entry))
    }

    Component.onCompleted: refreshData()

    // The next pages of a load. The timer goes with the picker, so a picker
    // taken down while it loads reads no further page.
    Timer {
        id: nextPages
        interval: 0
        onTriggered: root._readPages()
    }

    ListModel { id: categoryModel }

    AlphabetKeyboardPopup {
        id: keyboardPopup
        objectName: "keyboardPopup"
        autoInput: true
        uppercase: true
        onTextChanged: searchField.text = text
        onConfirmPressed: {
            root.loadProducts(searchField.text)
            close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            spacing: 12

            TextField {
                id: searchField
                objectName: "searchField"
                Layout.preferredWidth: 240
                Layout.preferredHeight: 36
                readOnly: true
                activeFocusOnPress: false
                font.pixelSize: 14
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                placeholderText: qsTr("输入商品名称/拼音首字母")
                background: Rectangle {
                    radius: 8
                    color: root._surface
                    border.width: 1
                    border.color: root._divider
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onClicked: {
                        keyboardPopup.text = searchField.text
                        keyboardPopup.openBelow(searchField)
                    }
                }
            }

            FilledButton {
                objectName: "searchButton"
                Layout.preferredWidth: 88
                Layout.preferredHeight: 36
                text: qsTr("查找")
                fill: root._primary
                cornerRadius: 18
                pressedFactor: 1.07
                onClicked: root.loadProducts(searchField.text)
            }

            Flickable {
                id: chipStrip
                objectName: "chipStrip"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                clip: true
                contentWidth: chipRow.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentWidth > width

                Row {
                    id: chipRow
                    y: Math.max(0, Math.round((chipStrip.height - 32) / 2))
                    spacing: 8

                    Repeater {
                        model: categoryModel
                        CategoryChip {
                            selected: categoryId === root.selectedCategoryId
                            primary: root._primary
                            surface: root._surface
                            divider: root._divider
                            onChosen: {
                                root.selectedCategoryId = categoryId
                                root.applyFilters()
                            }
                        }
                    }
                }
            }
        }

        // Only the cards in view exist, so a catalogue of thousands shows and
        // filters within a frame; the pick still happens on press.
        GridView {
            id: grid
            objectName: "productGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            leftMargin: 4
            rightMargin: 4
            topMargin: 4
            bottomMargin: 4
            cellWidth: 120 + 12
            cellHeight: 140 + 12
            // A count, not the list itself: a view given a script list
            // converts every entry first, which alone would take longer than
            // a frame for a large catalogue.
            model: root.productModel.length
            boundsBehavior: Flickable.StopAtBounds

            delegate: ProductCard {
                entry: root.productModel[index]
                selected: rowId === root.selectedRowId
                primary: root._primary
                surface: root._surface
                divider: root._divider
                hint: root._hint
                onPicked: function(rowId, entry) { root._pick(rowId, entry) }
            }
        }
    }
}
