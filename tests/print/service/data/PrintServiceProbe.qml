import QtQuick

// Root document for the start-up probe: exits 3 when "printService" is there
// from the first binding and lists the queue the test set up, 4 otherwise.
// The list may arrive after the refresh returns: it is read when it comes.
Window {
    readonly property bool reachable: typeof printService !== "undefined" && printService !== null
    Connections {
        target: reachable ? printService : null
        function onPrintersChanged() {
            Qt.exit(printService.printerIds.indexOf("Shop_Label") >= 0 ? 3 : 4)
        }
    }
    Component.onCompleted: {
        if (!reachable || !printService.refreshPrinters())
            Qt.exit(4)
    }
}
