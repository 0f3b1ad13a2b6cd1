import QtQuick
import QtQuick.Controls
import Tarvos

// Stand-in for the scale set-up dialog until the real one lands: the same
// kind of dialog, size rule, input and signal.
Popup {
    id: dialog
    objectName: "scaleSensorConfig"

    required property SerialPortManager serialPort
    signal backRequested()

    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    width: parent ? Math.min(980, parent.width - 60) : 980
    height: parent ? Math.min(720, parent.height - 30) : 720
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    contentItem: Item {
        Label {
            anchors.centerIn: parent
            text: qsTr("电子称")
            font.pixelSize: 20
        }
        Button {
            objectName: "backButton"
            anchors.right: parent.right
            anchors.top: parent.top
            text: "×"
            onClicked: dialog.backRequested()
        }
    }
}
