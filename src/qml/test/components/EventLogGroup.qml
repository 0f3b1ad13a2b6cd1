import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos
import "../EventLogLine.js" as EventLogLine

// The event log of a test window: time-stamped lines, the newest kept in
// view, a button that empties it and an optional hint at the right.
GroupBox {
    id: group

    property alias placeholderText: logArea.placeholderText
    property string hint: ""
    readonly property alias text: logArea.text

    function append(text) {
        logArea.insert(logArea.length, EventLogLine.line(text))
        logArea.cursorPosition = logArea.length
    }

    function clear() {
        logArea.clear()
    }

    title: "事件日志"

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                id: logArea
                objectName: "logArea"
                readOnly: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                font.family: "Monaco"
                font.pixelSize: 12
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "clearLogButton"
                text: "清空日志"
                onClicked: group.clear()
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "hintLabel"
                visible: group.hint.length > 0
                text: group.hint
                color: Material.hintTextColor
            }
        }
    }
}
