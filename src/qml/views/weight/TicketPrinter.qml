import QtQuick
import Tarvos

// "打印" of the weighing ticket: one label per row to print through the print
// service, one log row of type "称重" after each printed label, then the
// printed rows leave the ticket, as the system settings say. The settings are
// read afresh at every press.
QtObject {
    id: printer

    required property var ticket

    readonly property string _keyPrintCopies: Def.systemPrintCopies
    readonly property string _keyPrintSelectedRow: Def.systemPrintSelectedRow
    readonly property string _keyPrintAutoRecord: Def.systemPrintAutoRecord
    readonly property string _keyPrintAutoClear: Def.systemPrintAutoClear

    function _boolValue(value, fallback) {
        return SettingValues.boolValue(value, fallback)
    }

    function _switch(key) {
        return _boolValue(SettingsStore.value(key, true), true)
    }

    function _printSelectedRowOnly() { return _switch(_keyPrintSelectedRow) }
    function _autoRecordAfterPrint() { return _switch(_keyPrintAutoRecord) }
    function _autoClearAfterPrint() { return _switch(_keyPrintAutoClear) }

    function _printCopies() {
        return SettingValues.printCopies(SettingsStore.value(_keyPrintCopies, 1))
    }

    function _itemsToPrint() {
        var selected = ticket._selectedItem() ? ticket._rowAt(ticket.selectedIndex) : null
        return TicketPrinting.rowsToPrint(ticket._rows(), selected, _printSelectedRowOnly())
    }

    function _printUnavailableReason() {
        return TicketPrinting.unavailableReason(ticket.printServiceRef, _itemsToPrint().length,
                                                _printSelectedRowOnly())
    }

    function _deletePrintedItems(items) {
        for (var i = 0; i < items.length; ++i)
            ticket.deleteItem(items[i].itemId)
    }

    function _appendLog(args) {
        return LocalDatabase.appendLogEntry(args[0], args[1], args[2], args[3], args[4], args[5], args[6])
    }

    function printSelected() {
        var reason = _printUnavailableReason()
        if (reason) {
            ticket._showMessage(reason, "warning")
            return
        }
        var service = ticket.printServiceRef
        var result = TicketPrinting.printRows(_itemsToPrint(), {
            templateId: service.selectedTemplateId,
            copies: _printCopies(),
            record: _autoRecordAfterPrint(),
            now: function() { return new Date() },
            print: function(templateId, payload, copies) {
                return service.printLabelWithTemplate(templateId, payload, copies)
            },
            log: _appendLog
        })
        if (result.failedRow) {
            var logFailed = result.failedStep === "log"
            var cause = logFailed ? LocalDatabase.lastError : service.lastError
            ticket._showMessage(TicketPrinting.failureMessage(result.failedStep, cause), "error")
            console.warn(logFailed ? "[Tarvos] 写入打印日志失败:" : "[Tarvos] 打印失败:", cause)
        }
        // Rows printed (and logged) before a failure leave too, so that the
        // next press neither prints nor logs them twice.
        if (_autoClearAfterPrint())
            _deletePrintedItems(result.done)
        if (!result.failedRow)
            ticket._showMessage(qsTr("打印成功"), "success")
    }
}
