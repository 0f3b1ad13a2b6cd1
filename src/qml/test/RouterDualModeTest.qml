import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// Tries the router on a splash, login and main sequence. It replaces the
// shared Router's routes and stack with its own.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 420
    height: 820
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "Router Dual Mode Test"

    component SequencePage: Rectangle {
        id: page
        property string _route
        property var argument: ({})
        property string pageName
        property bool showsArgument: false
        property color argumentColor: "#cbd5e1"
        default property alias buttons: buttonColumn.data

        ColumnLayout {
            id: column
            anchors.centerIn: parent
            width: parent.width
            spacing: 12

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: page.pageName
                color: "white"
                font.pixelSize: 28
            }
            Label {
                objectName: "argumentLabel"
                visible: page.showsArgument
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width * 0.8
                text: "argument=" + JSON.stringify(page.argument)
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font.pixelSize: 12
                color: page.argumentColor
            }
            ColumnLayout {
                id: buttonColumn
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
            }
        }
    }

    Component {
        id: splashPage
        SequencePage {
            objectName: "splashPage"
            color: "#0f172a"
            pageName: "Splash"
            showsArgument: true
            argumentColor: "#cbd5e1"
            Button {
                objectName: "goLoginButton"
                text: "Go Login"
                onClicked: Router.navigate("login", { from: "splash" })
            }
        }
    }

    Component {
        id: loginPage
        SequencePage {
            objectName: "loginPage"
            color: "#111827"
            pageName: "Login"
            Button {
                objectName: "loginSuccessButton"
                text: "Login Success → Main"
                onClicked: Router.navigate("main", { user: "demo" })
            }
            Button { objectName: "loginBackButton"; text: "Back"; onClicked: Router.back() }
        }
    }

    Component {
        id: mainPage
        SequencePage {
            objectName: "mainPage"
            color: "#052e16"
            pageName: "Main"
            showsArgument: true
            argumentColor: "#bbf7d0"
            Button { objectName: "mainBackButton"; text: "Back"; onClicked: Router.back() }
        }
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
    }

    // The router has one navigation mode, so nothing is switched first.
    Component.onCompleted: {
        Router.stackView = stack
        Router.routes = { "splash": splashPage, "login": loginPage, "main": mainPage }
        Router.navigate("splash", { boot: true })
    }
}
