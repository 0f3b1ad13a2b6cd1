import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A page of the router window: its name, the route it was pushed for and the
// argument it holds.
Item {
    id: page

    property string pageName
    property var argument
    property string _route: ""

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.pageName
            font.pixelSize: 26
        }
        Label {
            objectName: "routeLabel"
            Layout.alignment: Qt.AlignHCenter
            opacity: 0.7
            textFormat: Text.PlainText
            text: "route: " + page._route
        }
        Label {
            objectName: "argumentLabel"
            Layout.alignment: Qt.AlignHCenter
            opacity: 0.7
            textFormat: Text.PlainText
            text: "argument: " + JSON.stringify(page.argument)
        }
    }
}
