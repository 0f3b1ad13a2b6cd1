import QtQuick
import Tarvos

// Stand-in for the weighing work area until the real screen lands: it takes
// the same inputs from the home page and shows the live weight.
Item {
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

    Text {
        objectName: "weightText"
        anchors.centerIn: parent
        text: parent.scaleWeight.toFixed(Math.max(0, Math.min(parent.scaleFractionDigits, 6)))
        font.pixelSize: 64
        font.bold: true
        color: "#333333"
    }
}
