import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The stock cards: the first 60 stock rows, searched with the letter
// keyboard. A pressed card is highlighted and handed on; "新建" opens a drawer
// with the product picker, and a pick there creates the product's stock row.
Rectangle {
    id: list
    objectName: "inventoryList"

    readonly property color _surface: "#F7F7F7"
    readonly property color _divider: Material.dividerColor
    readonly property color _primary: Material.primary
    readonly property color _secondary: "#10B981"
    readonly property color _hint: Material.hintTextColor

    property bool _loading: false
    property int selectedRowId: -1

    readonly property alias inventoryModel: inventoryModel

    signal inventorySelected(var item)

    function refresh() {
        loadInventory(searchField.text)
    }

    function loadInventory(keyword) {
        if (_loading)
            return
        _loading = true
        inventoryModel.clear()
        selectedRowId = -1
        const k = keyword === undefined || keyword === null ? "" : String(keyword).trim()
        _appendItems(StockCards.pageRows(LocalDatabase.getInventoryList(k, 0, StockCards.pageSize)))
        _loading = false
    }

    function _appendItems(items) {
        const entries = []
        for (let i = 0; i < items.length; ++i)
            entries.push(StockCards.cardEntry(items[i], inventoryModel.count + i))
        if (entries.length > 0)
            inventoryModel.append(entries)
    }

    function _pressCard(card) {
        selectedRowId = card.rowId
        inventorySelected(StockCards.pickOf(card))
    }

    // One pick per opening of the drawer: a second card tapped while the
    // drawer slides out adds nothing.
    function _createFromPick(item) {
        const productId = StockCards.pickedProductId(item)
        if (productId <= 0 || createDrawerClosing.closing)
            return
        if (!LocalDatabase.createInventory(productId, 0)) {
            console.log("createInventory failed: " + LocalDatabase.lastError)
            return
        }
        createDrawer.close()
        refresh()
    }

    Component.onCompleted: loadInventory("")

    Layout.margins: 10
    color: Material.background
    radius: 8
    border.width: 1
    border.color: Material.dividerColor
    clip: true

    ListModel {
        id: inventoryModel
    }

    AlphabetKeyboardPopup {
        id: alphaKeyboard
        objectName: "alphaKeyboard"
        autoInput: true
        uppercase: true
        onTextChanged: searchField.text = text
        onConfirmPressed: {
            list.loadInventory(searchField.text)
            close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextField {
                id: searchField
                objectName: "searchField"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                readOnly: true
                activeFocusOnPress: false
                placeholderText: qsTr("输入商品名称/拼音首字母")
                font.pixelSize: 14
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                topInset: 0
                bottomInset: 0
                background: Rectangle {
                    radius: 8
                    color: list._surface
                    border.width: 1
                    border.color: list._divider
                }

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onPressed: {
                        alphaKeyboard.text = searchField.text
                        alphaKeyboard.openBelow(searchField)
                    }
                }
            }

            InventoryListButton {
                objectName: "findBtn"
                text: qsTr("查找")
                fill: list._primary
                onClicked: list.loadInventory(searchField.text)
            }

            InventoryListButton {
                objectName: "createBtn"
                text: qsTr("新建")
                fill: list._secondary
                onClicked: createDrawer.open()
            }
        }

        ScrollView {
            id: cardArea
            objectName: "cardArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: cardFlow.implicitWidth
            contentHeight: cardFlow.implicitHeight

            Flow {
                id: cardFlow
                objectName: "cardFlow"
                width: cardArea.availableWidth
                spacing: 12
                padding: 4

                Repeater {
                    model: inventoryModel

                    InventoryCard {
                        id: card
                        stockList: list
                        onCardPressed: list._pressCard(card)
                    }
                }
            }
        }
    }

    PopupClosingState {
        id: createDrawerClosing
        popup: createDrawer
    }

    Drawer {
        id: createDrawer
        objectName: "createDrawer"
        edge: Qt.RightEdge
        modal: true
        interactive: true
        width: Math.min(0.65 * list.width, 720)
        height: list.height
        // The picker reads the whole catalogue when it is made: only on the
        // first opening, and it stays; each later opening reads it again as
        // the drawer begins to slide in. A catalogue of fewer than 200
        // products is in before the drawer shows; a larger one may take a few
        // turns of the event loop, and until it is in, the cards of the last
        // opening stay and take picks: a product deleted since is refused by
        // createInventory, and the drawer stays open.
        onAboutToShow: {
            pickerLoader.active = true
            if (!pickerLoader.freshlyLoaded)
                pickerLoader.item.refreshData()
            pickerLoader.freshlyLoaded = false
        }

        Loader {
            id: pickerLoader
            property bool freshlyLoaded: false
            anchors.fill: parent
            active: false
            onLoaded: freshlyLoaded = true

            sourceComponent: ProductList {
                objectName: "productPicker"
                onItemSelected: function(item) { list._createFromPick(item) }
            }
        }
    }
}
