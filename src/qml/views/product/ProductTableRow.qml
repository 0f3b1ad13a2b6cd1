import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// One product of the product page's table. It keeps no data of its own: it
// shows its model entry and the page's marks, and every change goes through a
// page function.
Rectangle {
    id: row
    objectName: "productRow"

    required property var page
    required property int index
    required property int productId
    required property string name
    required property string imgUrl
    required property int categoryId
    required property string categoryName
    required property string code
    required property string barcode
    required property string unitType
    required property var unitPrice

    readonly property bool selected: page.selectedProductId === productId
    readonly property bool editingPrice: page.editingPriceIndex === index
                                         && page.editingPriceProductId === productId

    height: 68
    color: selected ? page.selectedRowColor : index % 2 === 0 ? page.evenRowColor : page.alternateRowColor

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.page.selectedProductId = row.productId
    }

    Rectangle {
        objectName: "selectionStrip"
        width: 4
        height: parent.height
        color: row.page.primaryColor
        visible: row.selected
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Label {
            objectName: "nameCell"
            text: row.name
            textFormat: Text.PlainText
            color: row.page.textColor
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.preferredWidth: ProductColumns.width(0)
        }

        Rectangle {
            objectName: "imageBox"
            radius: 6
            color: row.page.surfaceColor
            border.width: 1
            border.color: row.page.borderColor
            clip: true
            Layout.preferredWidth: ProductColumns.width(1)
            Layout.preferredHeight: 50

            Image {
                objectName: "productImage"
                anchors.fill: parent
                anchors.margins: 4
                source: row.imgUrl
                fillMode: Image.PreserveAspectFit
                smooth: true
                asynchronous: true
                visible: row.imgUrl !== ""
            }

            Text {
                anchors.centerIn: parent
                visible: row.imgUrl === ""
                text: qsTr("图片")
                color: row.page.hintColor
                font.pixelSize: 12
            }
        }

        ProductDropdownCell {
            id: categoryCell
            page: row.page
            cardName: "categoryCard"
            editorName: "categoryEditor"
            hoverName: "categoryCellHoverHandler"
            valueText: row.categoryName
            editing: row.page.editingCategoryProductId === row.productId
            model: row.page.categoryModel
            textRole: "name"
            currentIndex: row.page.categoryIndexById(row.categoryId)
            Layout.preferredWidth: ProductColumns.width(2)
            Layout.fillHeight: true

            onTapped: {
                row.page.beginCategoryEdit(row.productId)
                openList(row.page.categoryIndexById(row.categoryId))
            }
            onChosen: index => {
                const entry = index >= 0 ? row.page.categoryModel.get(index) : null
                row.page.updateProductCategory(row.index, row.productId,
                                               entry ? Number(entry.categoryId) || 0 : 0)
            }
            onListClosed: {
                if (row.page.editingCategoryProductId === row.productId)
                    row.page.editingCategoryProductId = 0
            }
        }

        Label {
            objectName: "codeCell"
            text: row.code !== "" ? row.code : "-"
            textFormat: Text.PlainText
            color: row.page.textColor
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.preferredWidth: ProductColumns.width(3)
        }

        Label {
            objectName: "barcodeCell"
            text: row.barcode !== "" ? row.barcode : "-"
            textFormat: Text.PlainText
            color: row.page.textColor
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.preferredWidth: ProductColumns.width(4)
        }

        ProductDropdownCell {
            id: unitCell
            page: row.page
            cardName: "unitCard"
            editorName: "unitEditor"
            hoverName: "unitCellHoverHandler"
            valueText: row.unitType
            editing: row.page.editingUnitProductId === row.productId
            textRightPadding: 24
            arrowRightMargin: 8
            minimumPopupWidth: 120
            model: row.page.unitOptions
            currentIndex: row.page.unitOptions.indexOf(row.unitType)
            Layout.preferredWidth: ProductColumns.width(5)
            Layout.fillHeight: true

            onTapped: {
                row.page.beginUnitEdit(row.productId)
                openList(row.page.unitOptions.indexOf(row.unitType))
            }
            onChosen: index => row.page.updateProductUnitType(
                          row.index, row.productId, index >= 0 ? row.page.unitOptions[index] : "")
            onListClosed: {
                if (row.page.editingUnitProductId === row.productId)
                    row.page.editingUnitProductId = 0
            }
        }

        Item {
            Layout.preferredWidth: ProductColumns.width(6)
            Layout.fillHeight: true

            TextField {
                id: unitPriceField
                objectName: "unitPriceField"
                anchors.centerIn: parent
                width: parent.width
                height: 32
                readOnly: true
                activeFocusOnPress: false
                activeFocusOnTab: false
                topInset: 0
                bottomInset: 0
                topPadding: 0
                bottomPadding: 0
                leftPadding: 6
                rightPadding: 6
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 13
                color: row.page.textColor
                text: row.editingPrice ? row.page.editingPriceText : row.page.formatPrice(row.unitPrice)
                background: Rectangle {
                    radius: 6
                    color: "#fff7d6"
                    border.width: 1
                    border.color: "#f0d58a"
                }

                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: row.page.beginPriceEdit(row.index, row.productId, unitPriceField)
                }
            }
        }

        Item {
            Layout.preferredWidth: ProductColumns.width(7)
            Layout.fillHeight: true

            FilledButton {
                objectName: "deleteProductButton"
                anchors.centerIn: parent
                width: 100
                height: 34
                text: qsTr("删除")
                fill: row.page.errorColor
                cornerRadius: height / 2
                onClicked: row.page.requestRemoveProduct(row.productId)
            }
        }

        Item { Layout.fillWidth: true }
    }
}
