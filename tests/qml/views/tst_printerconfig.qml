import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos
import LumiroFixtures

// The printer dialog over the fake print service, which records every call: printer
// cards, the current printer, the template choice and its repair, the test
// print, the refresh while visible, and closing.
Item {
    id: host
    width: 1280
    height: 720

    TestCase {
        id: testCase
        name: "PrinterConfig"
        when: windowShown

        readonly property var catalogue: [
            { id: "tpl1", displayName: "tpl1", resourcePath: ":/src/print_templates/tpl1.json" },
            { id: "tpl2", displayName: "tpl2", resourcePath: ":/src/print_templates/tpl2.json" }
        ]
        readonly property var previews: ({
            tpl1: { templateId: "tpl1", canvasWidthMm: 80, canvasHeightMm: 90, elements: [] },
            tpl2: { templateId: "tpl2", canvasWidthMm: 40, canvasHeightMm: 30, elements: [] }
        })

        Component {
            id: serviceComponent
            FakePrintService {}
        }

        Component {
            id: dialogComponent
            PrinterConfig {}
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        function makeService(properties) {
            const base = { templates: catalogue, previews: previews }
            for (const key in properties)
                base[key] = properties[key]
            return createTemporaryObject(serviceComponent, testCase, base)
        }

        // The first argument of every call of a method, in order.
        function calls(service, method) {
            return service.callsOf(method).map(call => call.args[0])
        }

        // A discovery, by the footer or anyone, that finds these printers.
        function discover(service, ids, names) {
            service.discoverablePrinters = ids.map((id, i) => ({ id: id, name: names[i] }))
            service.refreshPrinters()
        }

        // Lists the service publishes, as after a discovery of its own.
        function publish(service, ids, names, current) {
            service.printerIds = ids
            service.printerNames = names
            service.currentPrinterId = current
            service.printersChanged()
        }

        function makeDialog(service) {
            const dialog = createTemporaryObject(dialogComponent, host, { printServiceRef: service })
            verify(dialog, "dialog created")
            return dialog
        }

        function openDialog(dialog) {
            dialog.open()
            tryCompare(dialog, "opened", true, 3000)
        }

        function cardNames(dialog) {
            const names = []
            for (let i = 0; i < dialog.printerList.length; ++i) {
                const card = findChild(dialog.contentItem, "printerCard_" + i)
                names.push(card ? card.name : null)
            }
            return names
        }

        function test_size_centredOnItsParent() {
            const dialog = makeDialog(makeService({}))
            openDialog(dialog)
            compare(dialog.width, 980)
            compare(dialog.height, 690)
            compare(dialog.x, 150)
            compare(dialog.y, 15)
            compare(dialog.modal, true)
            compare(dialog.closePolicy, Popup.CloseOnEscape)
        }

        // The lists and the current printer as the service publishes them.
        function test_printerCards_data() {
            return [
                { tag: "three ids, two names", ids: ["p1", "p2", "p3"], names: ["甲", "乙"], before: "p1",
                  keptIds: ["p1", "p2"], keptNames: ["甲", "乙"], current: "p1", index: 0, selectCalls: [] },
                { tag: "a printer without a name", ids: ["p1", "p2", "p3"], names: ["甲", "", "丙"], before: "p3",
                  keptIds: ["p1", "p3"], keptNames: ["甲", "丙"], current: "p3", index: 1, selectCalls: [] },
                { tag: "the current printer without a name", ids: ["p1", "p2", "p3"], names: ["", "乙", "丙"],
                  before: "p1", keptIds: ["p2", "p3"], keptNames: ["乙", "丙"], current: "p2", index: 0,
                  selectCalls: ["p2"] },
                { tag: "no current printer", ids: ["p1", "p2"], names: ["甲", "乙"], before: "",
                  keptIds: ["p1", "p2"], keptNames: ["甲", "乙"], current: "p1", index: 0, selectCalls: ["p1"] },
                { tag: "no printers", ids: [], names: [], before: "", keptIds: [], keptNames: [], current: "",
                  index: -1, selectCalls: [] }
            ]
        }

        function test_printerCards(data) {
            const service = makeService({})
            const dialog = makeDialog(service)
            publish(service, data.ids, data.names, data.before)
            compare(dialog.printerIds, data.keptIds)
            compare(dialog.printerList, data.keptNames)
            compare(cardNames(dialog), data.keptNames)
            compare(service.currentPrinterId, data.current)
            compare(calls(service, "selectPrinter"), data.selectCalls)
            compare(dialog.selectedPrinterIndex, data.index)
            for (let i = 0; i < data.keptNames.length; ++i)
                compare(findChild(dialog.contentItem, "printerCard_" + i).highlighted, i === data.index)
        }

        function test_creation_discoversAndTheFirstPrinterBecomesCurrent() {
            const service = makeService({ discoverablePrinters: [{ id: "p1", name: "前台" }, { id: "p2", name: "后台" }] })
            const dialog = makeDialog(service)
            compare(service.callCount("refreshPrinters"), 1)
            compare(dialog.printerList, ["前台", "后台"])
            compare(service.currentPrinterId, "p1")
            compare(dialog.selectedPrinterIndex, 0)
        }

        function test_currentPrinterDisappears_firstRemainingIsHighlighted() {
            const service = makeService({})
            const dialog = makeDialog(service)
            discover(service, ["p1", "p2", "p3"], ["甲", "乙", "丙"])
            verify(service.selectPrinter("p3"))
            compare(dialog.selectedPrinterIndex, 2)

            discover(service, ["p1", "p2"], ["甲", "乙"])
            compare(service.currentPrinterId, "p1")
            compare(dialog.selectedPrinterIndex, 0)
            compare(cardNames(dialog), ["甲", "乙"])

            discover(service, [], [])
            compare(dialog.printerList, [])
            compare(dialog.selectedPrinterIndex, -1)
            compare(findChild(dialog.contentItem, "printerCard_0"), null)
        }

        function test_printerCardClick_makesThatPrinterCurrent() {
            const service = makeService({ discoverablePrinters: [{ id: "p1", name: "前台" }, { id: "p2", name: "后台" }] })
            const dialog = makeDialog(service)
            openDialog(dialog)
            const earlier = service.callCount("selectPrinter")
            mouseClick(findChild(dialog.contentItem, "printerCard_1"))
            compare(calls(service, "selectPrinter").slice(earlier), ["p2"])
            compare(service.currentPrinterId, "p2")
            compare(dialog.selectedPrinterIndex, 1)
            verify(findChild(dialog.contentItem, "printerCard_1").highlighted)
            verify(!findChild(dialog.contentItem, "printerCard_0").highlighted)
        }

        function test_refusedPrinterSelection_highlightFollowsTheNextSynchronisation() {
            const service = makeService({ discoverablePrinters: [{ id: "p1", name: "前台" }, { id: "p2", name: "后台" }] })
            const dialog = makeDialog(service)
            openDialog(dialog)
            service.failures = { selectPrinter: "Printer 'p2' was not found." }
            mouseClick(findChild(dialog.contentItem, "printerCard_1"))
            compare(service.currentPrinterId, "p1")
            compare(dialog.selectedPrinterIndex, 1)
            service.failures = {}
            service.refreshPrinters()
            compare(dialog.selectedPrinterIndex, 0)
        }

        function test_templateChoice_data() {
            return [
                { tag: "stored id in the catalogue", stored: "tpl2", selected: "tpl2", calls: [] },
                { tag: "stored id missing from the catalogue", stored: "tpl9", selected: "tpl1", calls: ["tpl1"] },
                { tag: "nothing stored", stored: "", selected: "tpl1", calls: ["tpl1"] }
            ]
        }

        function test_templateChoice(data) {
            const service = makeService({ selectedTemplateId: data.stored })
            const dialog = makeDialog(service)
            compare(dialog.selectedTemplateId, data.selected)
            compare(service.selectedTemplateId, data.selected)
            compare(calls(service, "setSelectedTemplateId"), data.calls, "handed over (and stored) once when repaired, else never")
            compare(service.callCount("availableTemplates"), 1)
            compare(calls(service, "templatePreview"), ["tpl1", "tpl2"])
            verify(findChild(dialog.contentItem, "templateCard_" + data.selected).selected)
        }

        function test_templateList_itemsPairEachEntryWithItsPreview() {
            const service = makeService({
                templates: [{ id: "ticket_12", displayName: "小票样式 12" }, { displayName: "无编号" }, { id: "a_b" }]
            })
            const dialog = makeDialog(service)
            compare(calls(service, "templatePreview"), ["ticket_12", "a_b"], "no preview asked for an entry without id")
            compare(dialog.templateList.length, 3)
            compare(dialog.templateList[0].displayName, "小票样式 12")
            compare(dialog.templateList[0].preview.error, "Unknown template id.")
            compare(dialog.templateList[1].id, "")
            compare(dialog.templateList[1].preview, {})
            compare(dialog.templateList[2].displayName, "a_b")
            compare(dialog.selectedTemplateId, "ticket_12")
        }

        function test_templateCardClick_selectsAndHandsTheChoiceOver() {
            const service = makeService({ selectedTemplateId: "tpl1" })
            const dialog = makeDialog(service)
            openDialog(dialog)
            const second = findChild(dialog.contentItem, "templateCard_tpl2")
            mouseClick(second)
            compare(dialog.selectedTemplateId, "tpl2")
            compare(service.selectedTemplateId, "tpl2")
            compare(calls(service, "setSelectedTemplateId"), ["tpl2"])
            verify(second.selected)
            verify(!findChild(dialog.contentItem, "templateCard_tpl1").selected)

            mouseClick(second)
            compare(calls(service, "setSelectedTemplateId"), ["tpl2"], "the selected card changes nothing")
        }

        function test_serviceChoiceChange_isMirrored() {
            const service = makeService({ selectedTemplateId: "tpl1" })
            const dialog = makeDialog(service)
            service.setSelectedTemplateId("tpl2")
            compare(dialog.selectedTemplateId, "tpl2")
            verify(findChild(dialog.contentItem, "templateCard_tpl2").selected)
        }

        function test_testPrintButton_printsTheSelectedTemplate() {
            const service = makeService({ selectedTemplateId: "tpl2", discoverablePrinters: [{ id: "p1", name: "前台" }] })
            const dialog = makeDialog(service)
            openDialog(dialog)
            const button = findChild(dialog.contentItem, "testPrintButton")
            verify(button.enabled)
            compare(button.background.width, 160)
            compare(button.background.height, 36)
            mouseClick(button)
            compare(calls(service, "testPrint"), ["tpl2"])
            compare(calls(service, "setSelectedTemplateId"), [])
            verify(dialog.opened, "the dialog shows no outcome and stays open")

            dialog.onTestPrint("tpl1")
            compare(calls(service, "testPrint"), ["tpl2", "tpl1"])
            compare(service.selectedTemplateId, "tpl1")
            compare(dialog.selectedTemplateId, "tpl1")
        }

        function test_testPrintButton_disabledWithoutTemplateOrService_data() {
            return [
                { tag: "empty catalogue", withService: true },
                { tag: "no print service", withService: false }
            ]
        }

        function test_testPrintButton_disabledWithoutTemplateOrService(data) {
            const service = makeService({ templates: [], discoverablePrinters: [{ id: "p1", name: "前台" }] })
            const dialog = makeDialog(data.withService ? service : null)
            openDialog(dialog)
            compare(dialog.selectedTemplateId, "")
            compare(dialog.templateList, [])
            const button = findChild(dialog.contentItem, "testPrintButton")
            verify(!button.enabled)
            fuzzyCompare(button.background.color.a, 0.35, 0.01)
            mouseClick(button)
            compare(calls(service, "testPrint"), [])
            dialog.onTestPrint("tpl1")
            compare(calls(service, "testPrint"), data.withService ? ["tpl1"] : [])
            if (!data.withService) {
                compare(dialog.printerList, [])
                compare(dialog.selectedPrinterIndex, -1)
                compare(service.calls, [], "no call reaches a service")
            }
        }

        function test_refresh_everyTwoSecondsWhileVisibleOnly() {
            const service = makeService({ discoverablePrinters: [{ id: "p1", name: "前台" }] })
            const dialog = makeDialog(service)
            const timer = findChild(dialog, "refreshTimer")
            const refreshes = () => service.callCount("refreshPrinters")
            compare(refreshes(), 1)
            compare(timer.interval, 2000)
            verify(!timer.running, "no refresh while closed")

            const openedAt = Date.now()
            openDialog(dialog)
            verify(timer.running)
            compare(refreshes(), 1, "opening does not refresh at once")
            tryVerify(() => refreshes() === 2, 6000)
            const firstTick = service.callsOf("refreshPrinters")[1].at
            verify(firstTick - openedAt >= 1900, "the first refresh comes 2 s after opening")
            tryVerify(() => refreshes() === 3, 6000)
            verify(service.callsOf("refreshPrinters")[2].at - firstTick >= 1900)

            dialog.close()
            tryCompare(dialog, "visible", false, 3000)
            verify(!timer.running)
        }

        function test_closing_data() {
            return [
                { tag: "close button", how: "button", signals: 1, closed: true },
                { tag: "escape", how: "escape", signals: 0, closed: true },
                { tag: "press outside", how: "outside", signals: 0, closed: false }
            ]
        }

        function test_closing(data) {
            const dialog = makeDialog(makeService({}))
            const spy = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "backRequested" })
            openDialog(dialog)
            if (data.how === "button")
                mouseClick(findChild(dialog.contentItem, "closeButton"))
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(host, 20, 20)
            compare(spy.count, data.signals)
            if (data.closed)
                tryCompare(dialog, "visible", false, 3000)
            else
                verify(dialog.visible)
        }

        function test_previewFunctions() {
            const dialog = makeDialog(makeService({}))
            compare(dialog.previewPixelsPerMillimeter(), 3.0)
            fuzzyCompare(dialog.previewFontPixelSize({ fontSize: 14 }, 3, 100), 11.1125, 1e-9)
            compare(dialog.previewHorizontalAlignment({ textAlign: "MIDDLE" }), Text.AlignHCenter)
            compare(dialog.previewHorizontalAlignment({ textAlign: "End" }), Text.AlignRight)
            compare(dialog.previewHorizontalAlignment({ textAlign: "justify" }), Text.AlignLeft)
            compare(dialog.previewElementText({ type: "text", content: "", variable: "name" }), "name")
        }
    }
}
