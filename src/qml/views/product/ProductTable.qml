import QtQuick
import QtQuick.Layouts
import Tarvos

// The product page's table: the header row and below it one row per product
// of the page's productModel.
Rectangle {
    id: table

    required property var page
    readonly property alias listView: productListView

    radius: 8
    color: page.panelColor
    border.width: 1
    border.color: page.borderColor
    clip: true

    Column {
        anchors.fill: parent
        anchors.margins: 1
        spacing: 0

        Rectangle {
            objectName: "productTableHeader"
            width: parent.width
            height: 46
            color: table.page.tableHeaderColor

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 12

                Repeater {
                    model: ProductColumns.columns

                    Text {
                        required property var modelData
                        text: modelData.title
                        font.bold: true
                        color: table.page.textColor
                        horizontalAlignment: modelData.align === "center" ? Text.AlignHCenter : Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                        Layout.preferredWidth: modelData.width
                        Layout.fillHeight: true
                    }
                }

                Item { Layout.fillWidth: true }
            }
        }

        ListView {
            id: productListView
            objectName: "productListView"
            width: parent.width
            height: parent.height - 46
            clip: true
            spacing: 0
            boundsBehavior: Flickable.StopAtBounds
            model: table.page.productModel

            delegate: ProductTableRow {
                page: table.page
                width: ListView.view.width
            }

            footer: Item {
                objectName: "productListFooter"
                width: ListView.view ? ListView.view.width : 0
                height: table.page.productModel.count > 0 ? 8 : 72

                Text {
                    anchors.centerIn: parent
                    visible: table.page.productModel.count === 0
                    text: qsTr("暂无商品数据")
                    color: table.page.hintColor
                    font.pixelSize: 14
                }
            }
        }
    }
}
