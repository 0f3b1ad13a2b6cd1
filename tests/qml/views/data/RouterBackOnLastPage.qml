import QtQuick
import QtQuick.Controls
import Tarvos

// Root document: one page on the router's stack, then Router.back(). Ends
// with 3 if the run is not ended within 10 s.
ApplicationWindow {
    width: 400
    height: 300
    visible: true

    StackView {
        id: stack
        anchors.fill: parent
    }

    Component {
        id: page
        Item { property string _route: ""; property var argument }
    }

    Timer { interval: 10000; running: true; onTriggered: Qt.exit(3) }

    Component.onCompleted: {
        Router.setStackView(stack)
        Router.routes = { "/only": page }
        Router.navigate("/only")
        Qt.callLater(Router.back)
    }
}
