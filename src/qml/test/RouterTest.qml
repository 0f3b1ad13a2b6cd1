import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// Tries the router on a stack of its own: pushing, single-top return, back.
// It points the shared Router at its stack and adds its routes.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 860
    height: 520
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "Router Test (StackView)"

    function go(route) {
        Router.navigate(route, { from: "test", t: Date.now() })
    }

    Component {
        id: pageHome
        Item {
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 8
                Label { Layout.alignment: Qt.AlignHCenter; text: "Home"; font.pixelSize: 26 }
                Label { Layout.alignment: Qt.AlignHCenter; text: "点击上方按钮导航到 /a 或 /b"; opacity: 0.7 }
            }
        }
    }

    Component {
        id: pageA
        RoutedTestPage { objectName: "pageA"; pageName: "Page A" }
    }

    Component {
        id: pageB
        RoutedTestPage { objectName: "pageB"; pageName: "Page B" }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Label {
            text: "Router（StackView-only）测试页"
            font.pointSize: 18
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Button { objectName: "goAButton"; text: "Go /a"; onClicked: window.go("/a") }
            Button { objectName: "goBButton"; text: "Go /b"; onClicked: window.go("/b") }
            Button {
                objectName: "backButton"
                text: "Back"
                // Never on the last page: there the router ends the program.
                onClicked: if (stack.depth > 1) Router.back()
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "depthLabel"
                Layout.alignment: Qt.AlignRight
                text: "depth: " + stack.depth
            }
        }

        Frame {
            Layout.fillWidth: true
            Layout.fillHeight: true
            StackView {
                id: stack
                objectName: "stack"
                anchors.fill: parent
                initialItem: pageHome
            }
        }
    }

    Component.onCompleted: {
        Router.setStackView(stack)
        Router.routes["/a"] = pageA
        Router.routes["/b"] = pageB
    }
}
