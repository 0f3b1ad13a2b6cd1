import QtQuick
import Tarvos

// Root document: the real main window; once its home page is up, the header
// asks to close, as its close button does. Ends with 3 if the run is not
// ended within 10 s.
Item {
    property var window: Qt.createComponent("qrc:/qt/qml/Tarvos/Main.qml").createObject(null)

    Timer { interval: 10000; running: true; onTriggered: Qt.exit(3) }

    Timer {
        interval: 10
        repeat: true
        running: true
        onTriggered: {
            const home = Router.stackView ? Router.stackView.currentItem : null
            if (!home)
                return
            stop()
            find(home, "header").closeRequested()
        }
    }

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
}
