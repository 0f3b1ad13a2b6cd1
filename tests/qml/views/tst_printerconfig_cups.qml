import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The printer dialog over the real print service, with a private CUPS
// scheduler whose two raw queues lead to a socket printer: the cards list the
// queues, a card makes its queue current, "测试打印" delivers the label, the
// stored template choice is repaired once, and without a printer the test
// print writes a PDF preview (recorded, no viewer starts). Screenshots of
// both dialogs go to the build folder.
Item {
    id: host
    width: 1280
    height: 720

    TestCase {
        id: testCase
        name: "PrinterConfigCups"
        when: windowShown

        readonly property var queueIds: ["Back_Label", "Front_Label"]

        PrintStation {
            id: station
        }

        FileProbe {
            id: files
        }

        Component {
            id: printerDialogComponent
            PrinterConfig {}
        }

        Component {
            id: systemDialogComponent
            SystemConfig {}
        }

        Component {
            id: homeComponent
            Home { anchors.fill: parent }
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        function initTestCase() {
            verify(station.start(), station.lastError)
        }

        function cleanupTestCase() {
            station.stop()
        }

        function init() {
            SettingsStore.clear()
            verify(station.addQueue("Front_Label", "前台标签机"), station.lastError)
            verify(station.addQueue("Back_Label"), station.lastError)
        }

        // The dialog discovers when it is made; the discovery runs off the
        // GUI thread and may report after the call returns.
        function makeDialog(service, queues) {
            const dialog = createTemporaryObject(printerDialogComponent, host, { printServiceRef: service })
            verify(dialog)
            waitForQueues(dialog, queues === undefined ? queueIds : queues)
            return dialog
        }

        function waitForQueues(dialog, queues) {
            tryVerify(() => String(dialog.printerIds.slice().sort()) === String(queues), 15000,
                      "the dialog lists " + queues)
        }

        function openDialog(dialog) {
            dialog.open()
            tryCompare(dialog, "opened", true, 3000)
        }

        function cardFor(dialog, printerId) {
            const index = dialog.printerIds.indexOf(printerId)
            verify(index >= 0, printerId + " has a card")
            return findChild(dialog.contentItem, "printerCard_" + index)
        }

        function test_cards_listTheRealQueues() {
            const service = station.createPrintService()
            const dialog = makeDialog(service)
            compare(dialog.printerIds.slice().sort(), queueIds)
            compare(dialog.printerIds, service.printerIds)
            compare(dialog.printerList, service.printerNames)
            compare(cardFor(dialog, "Front_Label").name, service.printerNames[service.printerIds.indexOf("Front_Label")])
            verify(cardFor(dialog, "Front_Label").name.indexOf("前台标签机") >= 0, "the queue's description is shown")
            verify(service.currentPrinterId !== "", "the first discovery makes a queue current")
            compare(dialog.selectedPrinterIndex, dialog.printerIds.indexOf(service.currentPrinterId))
            verify(cardFor(dialog, service.currentPrinterId).highlighted)
        }

        function test_cardClick_makesItsQueueCurrent() {
            const service = station.createPrintService()
            const dialog = makeDialog(service)
            openDialog(dialog)
            for (const id of [dialog.printerIds[1], dialog.printerIds[0]]) {
                mouseClick(cardFor(dialog, id))
                compare(service.currentPrinterId, id)
                compare(service.lastError, "")
                verify(cardFor(dialog, id).highlighted)
            }
        }

        function test_testPrint_deliversTheSampleLabelToTheChosenQueue() {
            const service = station.createPrintService()
            const dialog = makeDialog(service)
            openDialog(dialog)
            mouseClick(cardFor(dialog, "Front_Label"))
            mouseClick(findChild(dialog.contentItem, "templateCard_tpl2"))
            const before = station.jobCount()
            const previews = station.openedFiles.length
            mouseClick(findChild(dialog.contentItem, "testPrintButton"))
            compare(service.lastError, "")
            verify(service.statusMessage.indexOf("Print job submitted via ") === 0, service.statusMessage)
            tryVerify(() => station.jobCount() > before, 30000, "the socket printer received the label")
            verify(station.jobIsTestPrint(before, "tpl2", "Front_Label"), station.lastError)
            compare(station.openedFiles.length, previews, "no preview with a printer")
        }

        function test_storedTemplateChoice_data() {
            return [
                { tag: "missing from the catalogue", stored: "gone_template", selected: "tpl1", changes: 1 },
                { tag: "in the catalogue", stored: "tpl2", selected: "tpl2", changes: 0 }
            ]
        }

        function test_storedTemplateChoice(data) {
            SettingsStore.setValue("print/selectedTemplateId", data.stored)
            const service = station.createPrintService()
            compare(service.selectedTemplateId, data.stored)
            const spy = createTemporaryObject(spyComponent, testCase,
                                              { target: service, signalName: "selectedTemplateIdChanged" })
            const dialog = makeDialog(service)
            compare(dialog.selectedTemplateId, data.selected)
            compare(service.selectedTemplateId, data.selected)
            compare(spy.count, data.changes)
            compare(SettingsStore.value("print/selectedTemplateId"), data.selected)
            compare(dialog.templateList.map(item => item.id), ["tpl1", "tpl2"])
            compare(dialog.templateList[0].preview.canvasWidthMm, 80)
        }

        function test_noPrinter_testPrintWritesThePdfPreview() {
            verify(station.removeQueue("Front_Label"), station.lastError)
            verify(station.removeQueue("Back_Label"), station.lastError)
            const service = station.createPrintService()
            const dialog = makeDialog(service, [])
            tryCompare(service, "statusMessage", "No printers discovered.", 15000)
            openDialog(dialog)
            compare(dialog.printerList, [])
            compare(dialog.selectedPrinterIndex, -1)
            compare(service.currentPrinterId, "")
            const before = station.openedFiles.length
            const jobs = station.jobCount()
            const button = findChild(dialog.contentItem, "testPrintButton")
            verify(button.enabled)
            mouseClick(button)
            compare(station.openedFiles.length, before + 1)
            const path = station.openedFiles[before]
            verify(/tpl1_\d{8}_\d{6}\.pdf$/.test(path), path)
            verify(files.exists(path))
            compare(files.readText(path).substring(0, 5), "%PDF-")
            compare(service.statusMessage, "No printer connected. Exported PDF preview to " + path)
            compare(station.jobCount(), jobs)
        }

        // Opens a dialog from the header's menu "系统管理", as the operator does.
        function openFromHome(home, entryName, dialogName) {
            mouseClick(findChild(home, "systemManageButton"))
            const entry = findChild(home, entryName)
            tryVerify(() => entry.visible && entry.width > 0)
            mouseClick(entry)
            const dialog = findChild(home, dialogName)
            tryCompare(dialog, "opened", true, 3000)
            return dialog
        }

        // The application's own wiring: the home page hands the run's print
        // service ("printService") to its printer dialog.
        function test_home_printerDialogWorksOverTheRealQueues() {
            const home = createTemporaryObject(homeComponent, host)
            verify(home)
            waitForRendering(home)
            const dialog = openFromHome(home, "printerItem", "printerConfig")
            compare(dialog.printServiceRef, printService)
            waitForQueues(dialog, queueIds)
            mouseClick(cardFor(dialog, "Front_Label"))
            compare(printService.currentPrinterId, "Front_Label")
            waitForRendering(dialog.contentItem)
            grabImage(host).save(TestPaths.screenshotPath("home-printer-config"))

            const before = station.jobCount()
            mouseClick(findChild(dialog.contentItem, "testPrintButton"))
            tryVerify(() => station.jobCount() > before, 30000, "the socket printer received the label")
            verify(station.jobIsTestPrint(before, dialog.selectedTemplateId, "Front_Label"), station.lastError)
            mouseClick(findChild(dialog.contentItem, "closeButton"))
            tryCompare(dialog, "visible", false, 3000)

            const settings = openFromHome(home, "systemSettingsItem", "systemConfig")
            waitForRendering(settings.contentItem)
            grabImage(host).save(TestPaths.screenshotPath("home-system-config"))
            keyClick(Qt.Key_Escape)
            tryCompare(settings, "visible", false, 3000)
        }

        function test_screenshots_withTheQueuesListed() {
            const service = station.createPrintService()
            const printerDialog = makeDialog(service)
            openDialog(printerDialog)
            compare(printerDialog.printerList.length, 2)
            waitForRendering(printerDialog.contentItem)
            grabImage(host).save(TestPaths.screenshotPath("printer-config"))
            printerDialog.close()
            tryCompare(printerDialog, "visible", false, 3000)

            SettingsStore.setValue("system/printCopies", 2)
            SettingsStore.setValue("system/printAutoClear", false)
            SettingsStore.setValue("system/authAccount", "shop01")
            SettingsStore.setValue("system/authPassword", "secret")
            const systemDialog = createTemporaryObject(systemDialogComponent, host)
            openDialog(systemDialog)
            waitForRendering(systemDialog.contentItem)
            grabImage(host).save(TestPaths.screenshotPath("system-config"))
        }
    }
}
