import QtQuick
import QtQuick.Controls

// Stand-in for the printer dialog until the real one lands: the same kind of
// dialog, size rule, input and signal, and it keeps the printer list fresh
// while it is shown.
Popup {
    id: dialog
    objectName: "printerConfig"

    required property var printServiceRef
    signal backRequested()

    modal: true
    focus: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    width: parent ? Math.min(980, parent.width - 60) : 980
    height: parent ? Math.min(720, parent.height - 30) : 720
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    function _refreshPrinters() {
        if (printServiceRef)
            printServiceRef.refreshPrinters()
    }

    Component.onCompleted: _refreshPrinters()

    Timer {
        interval: 2000
        repeat: true
        running: dialog.visible && !!dialog.printServiceRef
        onTriggered: dialog._refreshPrinters()
    }

    contentItem: Item {
        Label {
            anchors.centerIn: parent
            text: qsTr("打印机")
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
