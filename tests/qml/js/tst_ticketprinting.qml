import QtQuick
import QtTest
import Tarvos

// Whether printing may start, which rows go, and the label-then-log sequence
// that stops at the first failure.
TestCase {
    name: "TicketPrinting"

    function service(fields) {
        var s = { busy: false, currentPrinterId: "Shop_Label", selectedTemplateId: "tpl2" }
        for (var key in fields)
            s[key] = fields[key]
        return s
    }

    function test_unavailableReason_data() {
        return [
            { tag: "no service", service: null, rows: 1, selectedOnly: true, text: "打印服务未初始化" },
            { tag: "busy", service: service({ busy: true, currentPrinterId: "" }), rows: 1, selectedOnly: true, text: "打印任务执行中，请稍后再试" },
            { tag: "no printer", service: service({ currentPrinterId: "" }), rows: 1, selectedOnly: true, text: "请先在打印机设置中选择打印机" },
            { tag: "printer missing", service: service({ currentPrinterId: undefined }), rows: 1, selectedOnly: true, text: "请先在打印机设置中选择打印机" },
            { tag: "no template", service: service({ selectedTemplateId: "" }), rows: 0, selectedOnly: true, text: "请先在打印机设置中选择打印模板" },
            { tag: "nothing selected", service: service({}), rows: 0, selectedOnly: true, text: "请先选中要打印的称重项" },
            { tag: "empty ticket", service: service({}), rows: 0, selectedOnly: false, text: "当前没有可打印的称重项" },
            { tag: "ready", service: service({}), rows: 2, selectedOnly: false, text: "" }
        ]
    }

    function test_unavailableReason(row) {
        compare(TicketPrinting.unavailableReason(row.service, row.rows, row.selectedOnly), row.text)
    }

    function test_rowsToPrint() {
        var rows = [{ itemId: 1 }, { itemId: 2 }, { itemId: 3 }]
        compare(TicketPrinting.rowsToPrint(rows, rows[1], true), [rows[1]])
        compare(TicketPrinting.rowsToPrint(rows, null, true), [])
        compare(TicketPrinting.rowsToPrint(rows, rows[1], false), rows)
    }

    // A print job whose print and log steps fail at the given calls
    // (counted from 1; 0 never fails) and record what they were given.
    function job(printFailsAt, logFailsAt, record) {
        var j = { templateId: "tpl2", copies: 2, record: record, printed: [], logged: [], order: [] }
        j.now = function() { return new Date(2026, 6, 1, 9, 30, 0) }
        j.print = function(templateId, payload, copies) {
            j.order.push("print " + payload.itemId)
            j.printed.push({ templateId: templateId, payload: payload, copies: copies })
            return j.printed.length !== printFailsAt
        }
        j.log = function(args) {
            j.order.push("log " + args[0])
            j.logged.push(args)
            return j.logged.length !== logFailsAt
        }
        return j
    }

    readonly property var rows: [
        { itemId: 1, productId: 11, name: "a", unit: "斤", weight: "1.00", price: "2.00", total: "2.00" },
        { itemId: 2, productId: 12, name: "b", unit: "斤", weight: "2.00", price: "2.00", total: "4.00" },
        { itemId: 3, productId: 13, name: "c", unit: "斤", weight: "3.00", price: "2.00", total: "6.00" }
    ]

    function ids(list) {
        return list.map(function(r) { return r.itemId })
    }

    function test_printRows_data() {
        return [
            { tag: "all printed and logged", printFailsAt: 0, logFailsAt: 0, record: true,
              done: [1, 2, 3], failed: 0, step: "", order: ["print 1", "log a", "print 2", "log b", "print 3", "log c"] },
            { tag: "no recording", printFailsAt: 0, logFailsAt: 1, record: false,
              done: [1, 2, 3], failed: 0, step: "", order: ["print 1", "print 2", "print 3"] },
            // The mended partial failure: the first row was printed and
            // logged and may leave; the second and third stay.
            { tag: "second label fails", printFailsAt: 2, logFailsAt: 0, record: true,
              done: [1], failed: 2, step: "print", order: ["print 1", "log a", "print 2"] },
            { tag: "first label fails", printFailsAt: 1, logFailsAt: 0, record: true,
              done: [], failed: 1, step: "print", order: ["print 1"] },
            { tag: "second log fails", printFailsAt: 0, logFailsAt: 2, record: true,
              done: [1], failed: 2, step: "log", order: ["print 1", "log a", "print 2", "log b"] },
            { tag: "third label fails unrecorded", printFailsAt: 3, logFailsAt: 0, record: false,
              done: [1, 2], failed: 3, step: "print", order: ["print 1", "print 2", "print 3"] }
        ]
    }

    function test_printRows(data) {
        var j = job(data.printFailsAt, data.logFailsAt, data.record)
        var result = TicketPrinting.printRows(rows, j)
        compare(ids(result.done), data.done)
        compare(result.failedRow ? result.failedRow.itemId : 0, data.failed)
        compare(result.failedStep, data.step)
        compare(j.order, data.order)
        for (var i = 0; i < j.printed.length; ++i) {
            compare(j.printed[i].templateId, "tpl2")
            compare(j.printed[i].copies, 2)
            compare(j.printed[i].payload.totalPrice, rows[i].total + "元")
        }
        for (var k = 0; k < j.logged.length; ++k)
            compare(j.logged[k][6], j.printed[k].payload.createTime)
    }

    function test_failureMessage_data() {
        return [
            { tag: "print reason", step: "print", reason: "Printer is offline.", text: "Printer is offline." },
            { tag: "print without reason", step: "print", reason: "", text: "打印失败" },
            { tag: "log reason", step: "log", reason: "写入日志失败: disk full", text: "写入日志失败: disk full" },
            { tag: "log without reason", step: "log", reason: undefined, text: "写入打印日志失败" }
        ]
    }

    function test_failureMessage(row) {
        compare(TicketPrinting.failureMessage(row.step, row.reason), row.text)
    }
}
