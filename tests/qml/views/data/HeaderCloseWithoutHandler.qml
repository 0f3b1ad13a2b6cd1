import QtQuick
import QtQuick.Controls
import Tarvos

// Root document: a header bar whose closeRequested nobody handles; its close
// button is clicked once the window is up. Ends with 3 if the run is not
// ended within 10 s.
ApplicationWindow {
    width: 1280
    height: 200
    visible: true

    Header {
        id: header
        width: parent.width
    }

    Timer { interval: 10000; running: true; onTriggered: Qt.exit(3) }

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Component.onCompleted: Qt.callLater(function() { find(header, "closeButton").clicked() })
}
