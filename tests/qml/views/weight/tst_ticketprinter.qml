import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// "打印" on the weighing ticket: the refusals, the settings it reads, the
// labels handed to the print service and the log rows in the real database.
TestCase {
    id: testCase
    name: "TicketPrinter"
    when: windowShown
    // TestCase hides itself; the items under test must be visible to lay out.
    visible: true
    // The window and the ticket's place in it as in the weighing area, so
    // the keypad pop-up opens where it does there.
    width: 1280
    height: 720

    Component {
        id: ticketComponent
        ProductDetailList {
            y: 190
            width: 520
            height: 500
        }
    }

    Component {
        id: displayComponent
        QtObject {
            property string displayUnitText: "公斤"
            property real displayWeight: 1.5
        }
    }

    Component {
        id: serviceComponent
        FakePrintService {
            currentPrinterId: "Shop_Label"
            selectedTemplateId: "tpl2"
        }
    }

    readonly property string offline: "Printer 'Shop_Label' is not accepting jobs."

    property var ticket: null
    property var service: null

    readonly property var switchKeys: ["system/printSelectedRow", "system/printAutoRecord",
                                       "system/printAutoClear", "system/printCopies"]

    function init() {
        for (var i = 0; i < switchKeys.length; ++i)
            SettingsStore.remove(switchKeys[i])
        service = createTemporaryObject(serviceComponent, testCase)
        ticket = createTemporaryObject(ticketComponent, testCase, {
            weightDisplay: createTemporaryObject(displayComponent, testCase),
            printServiceRef: service,
            scaleConnected: true
        })
    }

    // The labels the service was asked for: { templateId, payload, copies }.
    function labels() {
        return service.callsOf("printLabelWithTemplate").map(function(call) {
            return { templateId: call.args[0], payload: call.args[1], copies: call.args[2] }
        })
    }

    // The given calls of printLabelWithTemplate (from 1) fail with `reason`.
    function failLabels(calls, reason) {
        service.failures = { printLabelWithTemplate: reason }
        service.failingCalls = { printLabelWithTemplate: calls }
    }

    function logRows() {
        return LocalDatabase.getLogList("", "", 0, 1000).Data
    }

    function names(rows) {
        var out = []
        for (var i = 0; i < rows.length; ++i)
            out.push(rows[i].name !== undefined ? rows[i].name : rows[i].Name)
        return out
    }

    function ticketNames() {
        var out = []
        for (var i = 0; i < ticket.productModel.count; ++i)
            out.push(ticket.productModel.get(i).name)
        return out
    }

    // Three weighed rows 苹果, 香蕉, 梨 (1.50 kg each, in 斤: 3.00).
    function fillTicket() {
        var products = [[1, "苹果", 6.8], [2, "香蕉", 3], [3, "梨", 4]]
        for (var i = 0; i < products.length; ++i) {
            ticket.addProduct(products[i][0], products[i][1], "", "斤", products[i][2])
            ticket.weighSelected(ticket.selectedId)
        }
    }

    function press() {
        mouseClick(findChild(ticket, "printButton"))
    }

    function expectToast(text, type) {
        tryCompare(ticket.messagePopup, "opened", true)
        compare(ticket.messagePopup.messageText, text)
        compare(ticket.messagePopup.type, type)
    }

    function test_refusals_data() {
        return [
            { tag: "no service", service: false, fields: {}, rows: 1, selectedOnly: true, select: true, text: "打印服务未初始化" },
            { tag: "busy", service: true, fields: { busy: true }, rows: 1, selectedOnly: true, select: true, text: "打印任务执行中，请稍后再试" },
            { tag: "no printer", service: true, fields: { currentPrinterId: "" }, rows: 1, selectedOnly: true, select: true, text: "请先在打印机设置中选择打印机" },
            { tag: "no template", service: true, fields: { selectedTemplateId: "" }, rows: 1, selectedOnly: true, select: true, text: "请先在打印机设置中选择打印模板" },
            { tag: "nothing selected", service: true, fields: {}, rows: 2, selectedOnly: true, select: false, text: "请先选中要打印的称重项" },
            { tag: "empty ticket", service: true, fields: {}, rows: 0, selectedOnly: false, select: false, text: "当前没有可打印的称重项" }
        ]
    }

    function test_refusals(data) {
        for (var i = 1; i <= data.rows; ++i)
            ticket.addProduct(i, "商品" + i, "", "斤", 1)
        if (!data.select)
            ticket.selectedId = -1
        SettingsStore.setValue("system/printSelectedRow", data.selectedOnly)
        for (var key in data.fields)
            service[key] = data.fields[key]
        if (!data.service)
            ticket.printServiceRef = null
        var before = logRows().length
        ticket.printSelected()
        expectToast(data.text, "warning")
        compare(labels().length, 0)
        compare(logRows().length, before)
        compare(ticket.productModel.count, data.rows)
    }

    // The selected row alone, with its payload and log row; then it leaves.
    function test_printsTheSelectedRowAndLogsIt() {
        fillTicket()
        ticket.selectedId = 1
        var before = logRows().length
        press()
        expectToast("打印成功", "success")
        compare(labels().length, 1)
        var label = labels()[0]
        compare(label.templateId, "tpl2")
        compare(label.copies, 1)
        compare(label.payload.name, "苹果")
        compare(label.payload.unitPrice, "6.80元/斤")
        compare(label.payload.weight, "3.00斤")
        compare(label.payload.totalPrice, "20.40元")
        verify(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(label.payload.createTime))
        var rows = logRows()
        compare(rows.length, before + 1)
        var log = rows[0]
        compare([log.Name, log.Weight, log.Unit, log.UnitPrice, log.TotalAmount, log.Type, log.OccurredAt],
                ["苹果", 3, "斤", 6.8, 20.4, "称重", label.payload.createTime])
        compare(ticketNames(), ["香蕉", "梨"])
        compare(ticket.selectedId, -1)
        verify(!findChild(ticket, "weighButton").enabled)
    }

    function test_printsEveryRowInOrder() {
        fillTicket()
        SettingsStore.setValue("system/printSelectedRow", false)
        SettingsStore.setValue("system/printCopies", 3)
        press()
        expectToast("打印成功", "success")
        compare(names(labels().map(function(l) { return l.payload })), ["苹果", "香蕉", "梨"])
        compare(labels().map(function(l) { return l.copies }), [3, 3, 3])
        compare(ticket.productModel.count, 0)
    }

    function test_unweighedRowPrintsZero() {
        ticket.addProduct(9, "葱", "", "", 2)
        var before = logRows().length
        press()
        var payload = labels()[0].payload
        compare(payload.weight, "0.00")
        compare(payload.unitPrice, "2.00元")
        compare(payload.totalPrice, "0.00元")
        compare(logRows().length, before + 1)
        compare(logRows()[0].Weight, 0)
    }

    function test_copiesFromTheSettings_data() {
        return [
            { tag: "absent", stored: undefined, copies: 1 },
            { tag: "3", stored: 3, copies: 3 },
            { tag: "2.9", stored: "2.9", copies: 2 },
            { tag: "0", stored: 0, copies: 1 },
            { tag: "-3", stored: -3, copies: 1 },
            { tag: "abc", stored: "abc", copies: 1 },
            { tag: "9999", stored: "9999", copies: 9999 },
            { tag: "capped", stored: 100000, copies: 9999 }
        ]
    }

    function test_copiesFromTheSettings(data) {
        if (data.stored !== undefined)
            SettingsStore.setValue("system/printCopies", data.stored)
        ticket.addProduct(1, "苹果", "", "斤", 1)
        press()
        compare(labels()[0].copies, data.copies)
    }

    // Off: false, 0, "false", "0". Anything else is the default, on.
    function test_switchReadings_data() {
        return [
            { tag: "false", stored: false, on: false },
            { tag: "0", stored: 0, on: false },
            { tag: "'false'", stored: "false", on: false },
            { tag: "'0'", stored: "0", on: false },
            { tag: "'FALSE'", stored: "FALSE", on: true },
            { tag: "'no'", stored: "no", on: true },
            { tag: "'1'", stored: "1", on: true },
            { tag: "absent", stored: undefined, on: true }
        ]
    }

    function test_switchReadings(data) {
        fillTicket()
        ticket.selectedId = 2
        var keys = ["system/printSelectedRow", "system/printAutoRecord", "system/printAutoClear"]
        for (var i = 0; i < keys.length; ++i) {
            if (data.stored !== undefined)
                SettingsStore.setValue(keys[i], data.stored)
        }
        var before = logRows().length
        press()
        expectToast("打印成功", "success")
        // On: the selected row only, logged and removed. Off: every row,
        // nothing logged, everything stays with its selection.
        compare(labels().length, data.on ? 1 : 3)
        compare(logRows().length, before + (data.on ? 1 : 0))
        compare(ticketNames(), data.on ? ["苹果", "梨"] : ["苹果", "香蕉", "梨"])
        compare(ticket.selectedId, data.on ? -1 : 2)
    }

    // A print that stops part-way: rows printed and logged before the failure
    // leave (with auto-clear on), so the next press prints each row once.
    function test_partialFailure_data() {
        return [
            { tag: "second label fails", failing: [2], autoClear: true,
              labels: ["苹果", "香蕉"], logged: ["苹果"], left: ["香蕉", "梨"],
              toast: "Printer 'Shop_Label' is not accepting jobs.",
              again: ["香蕉", "梨"] },
            { tag: "first label fails", failing: [1], autoClear: true,
              labels: ["苹果"], logged: [], left: ["苹果", "香蕉", "梨"],
              toast: "Printer 'Shop_Label' is not accepting jobs.",
              again: ["苹果", "香蕉", "梨"] },
            { tag: "auto-clear off keeps every row", failing: [2], autoClear: false,
              labels: ["苹果", "香蕉"], logged: ["苹果"], left: ["苹果", "香蕉", "梨"],
              toast: "Printer 'Shop_Label' is not accepting jobs.",
              again: ["苹果", "香蕉", "梨"] }
        ]
    }

    function test_partialFailure(data) {
        fillTicket()
        SettingsStore.setValue("system/printSelectedRow", false)
        SettingsStore.setValue("system/printAutoClear", data.autoClear)
        failLabels(data.failing, offline)
        var before = logRows().length
        ignoreWarning("[Tarvos] 打印失败: " + data.toast)
        press()
        expectToast(data.toast, "error")
        compare(names(labels().map(function(l) { return l.payload })), data.labels)
        compare(names(logRows().slice(0, logRows().length - before)).reverse(), data.logged)
        compare(ticketNames(), data.left)

        service.calls = []
        service.failures = ({})
        press()
        expectToast("打印成功", "success")
        compare(names(labels().map(function(l) { return l.payload })), data.again)
    }

    // Outside text reaches the toast as it is, never as markup.
    function test_reasonIsShownAsPlainText() {
        ticket.addProduct(1, "<b>苹果</b>", "", "斤", 1)
        failLabels([1], "<i>Shop_Label</i> is offline")
        ignoreWarning("[Tarvos] 打印失败: <i>Shop_Label</i> is offline")
        press()
        expectToast("<i>Shop_Label</i> is offline", "error")
        var text = findChild(ticket.messagePopup.contentItem, "toastText")
        verify(text)
        compare(text.text, "<i>Shop_Label</i> is offline")
        compare(text.textFormat, Text.PlainText)
        compare(labels()[0].payload.name, "<b>苹果</b>")
    }

    function test_failureWithoutAReasonSaysPrintFailed() {
        ticket.addProduct(1, "苹果", "", "斤", 1)
        failLabels([1], "")
        ignoreWarning("[Tarvos] 打印失败: ")
        press()
        expectToast("打印失败", "error")
        compare(ticket.productModel.count, 1)
    }

    // A log row the database refuses stops the print after that row's label;
    // that row stays, the rows done before it leave.
    function test_refusedLogRowStopsThePrint() {
        ticket.addProduct(1, "苹果", "", "斤", 1)
        ticket.addProduct(2, " ", "", "斤", 1)
        ticket.addProduct(3, "梨", "", "斤", 1)
        SettingsStore.setValue("system/printSelectedRow", false)
        var before = logRows().length
        ignoreWarning("[Tarvos] 写入打印日志失败: 日志名称不能为空")
        press()
        expectToast("日志名称不能为空", "error")
        compare(labels().length, 2)
        compare(logRows().length, before + 1)
        compare(ticketNames(), [" ", "梨"])
    }

    function test_recordingOffCannotBeStoppedByTheDatabase() {
        ticket.addProduct(2, " ", "", "斤", 1)
        SettingsStore.setValue("system/printAutoRecord", false)
        press()
        expectToast("打印成功", "success")
        compare(ticket.productModel.count, 0)
    }
}
