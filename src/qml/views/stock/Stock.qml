import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// The stock work area: the live weight above the stock movement ticket on the
// left, the stock cards on the right. A pressed card lands on the ticket; a
// booking reloads the cards. The home page keeps the inputs up to date.
Item {
    id: stock
    objectName: "stock"

    property SerialPortManager serialPort: null
    property real scaleWeight: 0
    property string scaleStatusCode: ""
    property bool scaleStable: false
    property bool scaleStableSupported: true
    property bool scaleOverload: false
    property int scaleFractionDigits: 0

    property int spacing: 8
    property int leftPreferredWidth: 520
    property int rightPreferredWidth: 820

    readonly property var _badge: ScaleStatusBadge.badge(scaleStatusCode, scaleOverload,
                                                         scaleStableSupported, scaleStable)

    RowLayout {
        anchors.fill: parent
        spacing: stock.spacing

        ColumnLayout {
            Layout.fillHeight: true
            Layout.preferredWidth: stock.leftPreferredWidth
            Layout.maximumWidth: stock.leftPreferredWidth
            spacing: stock.spacing

            WeightDisplay {
                id: weightDisplay
                objectName: "weightDisplay"
                Layout.fillWidth: true
                Layout.preferredHeight: 170
                Layout.minimumHeight: 160
                Layout.maximumHeight: 180
                serialPort: stock.serialPort
                weightValue: stock.scaleWeight
                fractionDigits: stock.scaleFractionDigits
                stable: true
                stableText: stock._badge.text
                badgeColor: stock._badge.color
                tareButtonColor: "#F39C12"
            }

            InventoryDetailList {
                id: inventoryDetailList
                objectName: "inventoryDetailList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: 1
                weightDisplay: weightDisplay
                scaleConnected: stock.serialPort !== null && stock.serialPort.isConnected
                scaleStatusCode: stock.scaleStatusCode
                scaleOverload: stock.scaleOverload
                onInventoryChanged: inventoryList.refresh()
            }
        }

        InventoryList {
            id: inventoryList
            objectName: "inventoryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: stock.rightPreferredWidth
            onInventorySelected: function(item) { inventoryDetailList.addInventoryItem(item) }
        }
    }
}
