import QtQuick
import QtQuick.Layouts

// A row layout of twenty equal cells that fill the window.
Window {
    id: window
    objectName: "window"
    width: 1024
    height: 768
    visible: true
    title: "GroupBox 示例"

    RowLayout {
        objectName: "row"
        anchors.fill: parent

        Repeater {
            model: 20
            Rectangle {
                color: "red"
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
