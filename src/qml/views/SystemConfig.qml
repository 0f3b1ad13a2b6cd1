import QtQuick
import QtQuick.Controls

// Stand-in for the system settings dialog until the real one lands: the same
// kind of dialog, size rule and signal.
Popup {
    id: dialog
    objectName: "systemConfig"

    signal backRequested()

    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    width: parent ? Math.min(840, parent.width - 60) : 840
    height: parent ? Math.min(720, parent.height - 30) : 720
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    contentItem: Item {
        Label {
            anchors.centerIn: parent
            text: qsTr("系统设置")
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
