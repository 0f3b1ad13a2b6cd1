import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Toast: a coloured strip at the top centre of the window reporting the
// outcome of an action for `duration` ms. It never blocks input nor takes the
// focus; a new message replaces the one on screen and restarts the time.
Popup {
    id: toast

    property string type: "warning"
    property string messageText: ""
    property int duration: 2200
    readonly property color backgroundColor: typeColors(type).background
    readonly property color borderColor: typeColors(type).border
    readonly property color textColor: typeColors(type).text
    readonly property string iconText: typeIcon(type)
    readonly property var supportedTypes: ["success", "warning", "info", "error"]

    readonly property var _looks: ({
        "success": { background: "#f0f9eb", border: "#e1f3d8", text: "#67c23a", icon: "v" },
        "info": { background: "#edf2fc", border: "#ebeef5", text: "#909399", icon: "i" },
        "error": { background: "#fef0f0", border: "#fde2e2", text: "#f56c6c", icon: "x" },
        "warning": { background: "#fdf6ec", border: "#faecd8", text: "#e6a23c", icon: "!" }
    })

    function normalizedType(messageType) {
        const name = String(messageType || "warning").toLowerCase()
        return supportedTypes.indexOf(name) >= 0 ? name : "warning"
    }

    function typeColors(messageType) {
        const look = _looks[normalizedType(messageType)]
        return { background: look.background, border: look.border, text: look.text }
    }

    function typeIcon(messageType) {
        return _looks[normalizedType(messageType)].icon
    }

    function notify(message, messageType) {
        messageText = message ? String(message) : ""
        if (messageText === "")
            return
        type = normalizedType(messageType)
        open()
        hideTimer.restart()
    }

    readonly property real _windowWidth: parent ? parent.width : 0

    parent: Overlay.overlay
    width: _windowWidth > 0 ? Math.max(120, Math.min(320, _windowWidth - 40)) : 320
    height: 44
    x: Math.round((_windowWidth - width) / 2)
    y: 20
    modal: false
    dim: false
    focus: false
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Item {}

    contentItem: Rectangle {
        objectName: "toastStrip"
        radius: 8
        color: toast.backgroundColor
        border.width: 1
        border.color: toast.borderColor

        Row {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 8

            Rectangle {
                objectName: "toastBadge"
                width: 16
                height: 16
                radius: 8
                anchors.verticalCenter: parent.verticalCenter
                color: toast.textColor

                Text {
                    anchors.centerIn: parent
                    text: toast.iconText
                    color: "white"
                    font.pixelSize: 11
                    font.bold: true
                }
            }

            Text {
                objectName: "toastText"
                width: parent.width - 16 - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: toast.messageText
                textFormat: Text.PlainText
                color: toast.textColor
                font.pixelSize: 14
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
        }
    }

    Timer {
        id: hideTimer
        interval: toast.duration
        onTriggered: toast.close()
    }
}
