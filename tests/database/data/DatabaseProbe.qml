import QtQuick
import QtQuick.Window
import Tarvos

// Root document for the start-up probe: reports what the start-up left in the
// database singleton once the window is up, then quits.
Window {
    id: root
    width: 320
    height: 200
    visible: true

    Timer {
        interval: 0
        running: root.visible
        onTriggered: {
            console.info("probe visible=" + root.visible + " ready=" + LocalDatabase.ready)
            console.info("probe path=" + LocalDatabase.databasePath)
            console.info("probe error=" + LocalDatabase.lastError)
            Qt.quit()
        }
    }
}
