import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The footer over the real print service, whose printers are the queues of a
// private CUPS scheduler.
Item {
    id: root
    width: 1280
    height: 100

    CupsScheduler { id: cups }

    Component {
        id: footerComponent
        Footer { width: root.width }
    }

    TestCase {
        name: "FooterCups"
        when: windowShown

        // Before anything asks libcups: it reads CUPS_SERVER once.
        function initTestCase() {
            verify(cups.start(), cups.lastError)
        }

        function cleanupTestCase() {
            cups.stop()
        }

        function test_printerIndicator_followsTheQueues() {
            const footer = createTemporaryObject(footerComponent, root, { printServiceRef: printService })
            const indicator = findChild(footer, "printerIndicator")
            tryCompare(footer, "printerConnected", false)
            compare(indicator.text, "打印机：不可用")

            verify(cups.addRawQueue("Shop_Label", 9100), cups.lastError)
            tryCompare(footer, "printerConnected", true, 6000)
            compare(indicator.text, "打印机：可用")
            compare(String(indicator.dotColor), "#2ecc71")
            compare(printService.currentPrinterId, printService.printerIds[0])

            verify(cups.removeQueue("Shop_Label"), cups.lastError)
            tryCompare(footer, "printerConnected", false, 6000)
            compare(printService.currentPrinterId, "")
        }
    }
}
