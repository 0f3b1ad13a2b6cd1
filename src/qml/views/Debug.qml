import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// The debug console: an overlay over the whole window with a dark, draggable
// panel that logs the scale connection's diagnostic lines while it is shown
// and not paused. Outside the panel every press and wheel turn reaches the
// page below.
Item {
    id: root
    objectName: "debugConsole"
    visible: false

    property int maxChars: 200000
    property bool autoScroll: true
    property bool paused: false
    readonly property int _edgeMargin: 24
    readonly property int _minPanelWidth: 320
    readonly property int _minPanelHeight: 220
    readonly property int _preferredPanelWidth: 800
    property bool _posInited: false

    function append(text) {
        if (!visible || paused)
            return
        _appendText(text)
    }

    function clear() {
        logText.clear()
    }

    // Edits the document in place, so the cost of a line does not grow with
    // the log and the view stays where the user left it.
    function _appendText(t) {
        if (t === null || t === undefined)
            return
        const s = String(t)
        if (s.length === 0)
            return
        const length = logText.length
        const separator = (length > 0 && logText.getText(length - 1, length) !== "\n") ? "\n" : ""
        logText.insert(length, separator + s)
        if (maxChars > 0 && logText.length > maxChars)
            logText.remove(0, logText.length - maxChars)
        if (autoScroll) {
            logText.cursorPosition = logText.length
            logView.contentY = Math.max(0, logView.contentHeight - logView.height)
        }
    }

    function iconChar(code) {
        return String.fromCharCode(code)
    }

    function _clamp(v, lo, hi) {
        return Math.max(lo, Math.min(hi, v))
    }

    function _maxPanelX() {
        return Math.max(_edgeMargin, width - panel.width - _edgeMargin)
    }

    function _maxPanelY() {
        return Math.max(_edgeMargin, height - panel.height - _edgeMargin)
    }

    function _ensureDefaultPosition() {
        if (_posInited || width <= 0 || height <= 0)
            return
        panel.x = _clamp(width - panel.width - _edgeMargin, _edgeMargin, _maxPanelX())
        panel.y = _clamp(72, _edgeMargin, _maxPanelY())
        _posInited = true
    }

    function _clampPanelIntoBounds() {
        if (!_posInited)
            return
        panel.x = _clamp(panel.x, _edgeMargin, _maxPanelX())
        panel.y = _clamp(panel.y, _edgeMargin, _maxPanelY())
    }

    onVisibleChanged: {
        if (visible)
            Qt.callLater(_ensureDefaultPosition)
    }
    onWidthChanged: Qt.callLater(_clampPanelIntoBounds)
    onHeightChanged: Qt.callLater(_clampPanelIntoBounds)

    Connections {
        target: Router.serialPortManager
        ignoreUnknownSignals: true
        function onDebugLog(line) {
            if (!root.visible || root.paused)
                return
            root._appendText(line)
        }
    }

    IconFont {
        id: iconFont
    }

    Rectangle {
        id: panel
        objectName: "panel"
        visible: root._posInited
        width: Math.min(root._preferredPanelWidth, Math.max(root._minPanelWidth, root.width - 2 * root._edgeMargin))
        height: Math.min(400, Math.max(root._minPanelHeight, root.height - 2 * root._edgeMargin))
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.82)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.10)

        // The panel keeps presses and wheel turns from the page below.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: function(wheel) { wheel.accepted = true }
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8

            Rectangle {
                id: titleBar
                objectName: "titleBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 34
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.08)

                MouseArea {
                    objectName: "dragHandle"
                    anchors.fill: parent
                    drag.target: panel
                    drag.axis: Drag.XAndYAxis
                    drag.threshold: 0
                    drag.smoothed: false
                    drag.minimumX: root._edgeMargin
                    drag.maximumX: root._maxPanelX()
                    drag.minimumY: root._edgeMargin
                    drag.maximumY: root._maxPanelY()
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 6
                    spacing: 8

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("调试控制台")
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.bold: true
                        color: Qt.rgba(1, 1, 1, 0.88)
                    }
                    ConsoleButton {
                        objectName: "clearButton"
                        text: qsTr("清空")
                        onClicked: root.clear()
                    }
                    ConsoleButton {
                        objectName: "pauseButton"
                        text: root.paused ? qsTr("恢复") : qsTr("暂停")
                        onClicked: root.paused = !root.paused
                    }
                    ConsoleButton {
                        objectName: "closeButton"
                        text: root.iconChar(IconsDef.Type.ChromeClose)
                        fontFamily: iconFont.family
                        pixelSize: 13
                        textOpacity: 0.85
                        pressedColor: Qt.rgba(1, 0.25, 0.25, 0.25)
                        onClicked: root.visible = false
                    }
                }
            }

            Rectangle {
                objectName: "logBox"
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: 8
                clip: true
                color: Qt.rgba(0, 0, 0, 0.45)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.10)

                Flickable {
                    id: logView
                    objectName: "logView"
                    anchors.fill: parent
                    anchors.margins: 8
                    clip: true
                    contentWidth: width
                    contentHeight: logText.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds

                    TextArea {
                        id: logText
                        objectName: "logText"
                        width: logView.width
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.NoWrap
                        padding: 0
                        background: null
                        font.family: "Menlo"
                        font.pixelSize: 12
                        color: Qt.rgba(1, 1, 1, 0.80)
                        placeholderText: qsTr("HTTP 请求/响应会显示在这里…")
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.40)
                    }
                }
            }
        }
    }

    component ConsoleButton: AbstractButton {
        id: button
        property string fontFamily: ""
        property int pixelSize: 12
        property real textOpacity: 0.80
        property color pressedColor: Qt.rgba(1, 1, 1, 0.10)

        implicitWidth: Math.max(28, label.implicitWidth + 16)
        implicitHeight: 24
        background: Rectangle {
            radius: 6
            color: button.pressed ? button.pressedColor : Qt.rgba(1, 1, 1, 0.06)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.10)
        }
        contentItem: Text {
            id: label
            text: button.text
            font.family: button.fontFamily.length > 0 ? button.fontFamily : Qt.application.font.family
            font.pixelSize: button.pixelSize
            font.bold: true
            color: Qt.rgba(1, 1, 1, button.textOpacity)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
