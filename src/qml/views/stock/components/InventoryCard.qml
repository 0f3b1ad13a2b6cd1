import QtQuick
import QtQuick.Controls.Material

// One stock card: the product's image, name and stock quantity. It acts on
// the press itself, not on the release.
Rectangle {
    id: card

    required property var stockList
    required property int rowId
    required property int productId
    required property string name
    required property string unitType
    required property string unitPrice
    required property string qty
    required property string img

    readonly property bool selected: rowId === stockList.selectedRowId
    readonly property color selectedBorder: Qt.lighter(stockList._primary, 1.18)

    signal cardPressed()

    objectName: "inventoryCard" + rowId
    width: 120
    height: 152
    radius: 6
    color: stockList._surface
    clip: true
    antialiasing: true
    border.width: selected ? 2 : 1
    border.color: selected ? selectedBorder : stockList._divider

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        Rectangle {
            objectName: "imageFrame"
            width: parent.width
            height: 90
            color: "transparent"
            radius: 4
            border.width: 1
            border.color: card.stockList._divider

            Image {
                objectName: "cardImage"
                anchors.fill: parent
                anchors.margins: 4
                visible: card.img !== ""
                source: card.img
                fillMode: Image.PreserveAspectFit
                smooth: true
                asynchronous: true
            }

            Text {
                objectName: "imagePlaceholder"
                anchors.centerIn: parent
                visible: card.img === ""
                text: qsTr("图片")
                font.pixelSize: 12
                color: card.stockList._hint
            }
        }

        Column {
            width: parent.width
            spacing: 2

            Text {
                objectName: "cardName"
                width: parent.width
                text: card.name
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.bold: true
                color: Material.foreground
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }

            Text {
                objectName: "cardQuantity"
                width: parent.width
                text: card.qty
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Material.foreground
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    MouseArea {
        objectName: "pressArea"
        anchors.fill: content
        z: 100
        onPressed: card.cardPressed()
    }
}
