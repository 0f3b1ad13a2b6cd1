import QtQuick
import Tarvos

// Stand-in for the stock work area until the real screen lands: it takes the
// same inputs from the home page.
Item {
    objectName: "stock"

    property SerialPortManager serialPort: null
    property real scaleWeight: 0
    property string scaleStatusCode: ""
    property bool scaleStable: false
    property bool scaleStableSupported: true
    property bool scaleOverload: false
    property int scaleFractionDigits: 0

    Text {
        anchors.centerIn: parent
        text: qsTr("商品库存")
        font.pixelSize: 20
        color: "#9AA0A6"
    }
}
