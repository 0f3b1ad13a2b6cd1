import QtQuick
import QtQuick.Layouts
import Tarvos

// The weighing work area: the weight display above the ticket on the left,
// the product picker on the right. It maps the scale state onto the display
// and its badge and puts a picked product on the ticket.
Item {
    id: root
    objectName: "weight"

    property string variant: "default"
    property SerialPortManager serialPort: null
    property var printServiceRef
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

    // Only the default layout exists; every variant shows it.
    Loader {
        id: layoutLoader
        anchors.fill: parent
        sourceComponent: defaultLayout
    }

    Component {
        id: defaultLayout

        RowLayout {
            spacing: root.spacing

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: root.leftPreferredWidth
                spacing: root.spacing

                WeightDisplay {
                    id: weightDisplayCard
                    objectName: "weightDisplayCard"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 170
                    Layout.minimumHeight: 160
                    Layout.maximumHeight: 180
                    serialPort: root.serialPort
                    weightValue: root.scaleWeight
                    fractionDigits: root.scaleFractionDigits
                    stable: true
                    stableText: root._badge.text
                    badgeColor: root._badge.color
                    tareButtonColor: "#F39C12"
                }

                ProductDetailList {
                    id: productDetailList
                    objectName: "productDetailList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: 1
                    weightDisplay: weightDisplayCard
                    printServiceRef: root.printServiceRef
                    scaleConnected: root.serialPort ? root.serialPort.isConnected : false
                    scaleStatusCode: root.scaleStatusCode
                    scaleOverload: root.scaleOverload
                }
            }

            ProductList {
                id: productList
                objectName: "productList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: root.rightPreferredWidth
                // The row has no weight until the operator weighs.
                onItemSelected: function(item) {
                    var p = item ? item : {}
                    productDetailList.addProduct(p.Id ? p.Id : 0, p.Name ? p.Name : "", "",
                                                 p.UnitType ? p.UnitType : "",
                                                 p.UnitPrice ? p.UnitPrice : 0)
                }
            }
        }
    }
}
