.pragma library
.import "LabelPayload.js" as LabelPayload

// Printing the rows of a weighing ticket: whether printing may start, which
// rows go, and the label-then-log sequence that stops at the first failure.

// Why printing may not start, or an empty text when it may. `service` is the
// print service (or nothing), `rowCount` the number of rows to print.
function unavailableReason(service, rowCount, selectedRowOnly) {
    if (!service)
        return "打印服务未初始化";
    if (service.busy)
        return "打印任务执行中，请稍后再试";
    if (!service.currentPrinterId)
        return "请先在打印机设置中选择打印机";
    if (!service.selectedTemplateId)
        return "请先在打印机设置中选择打印模板";
    if (rowCount === 0)
        return selectedRowOnly ? "请先选中要打印的称重项" : "当前没有可打印的称重项";
    return "";
}

// The selected row alone (none when nothing is selected), or every row.
function rowsToPrint(rows, selectedRow, selectedRowOnly) {
    if (selectedRowOnly)
        return selectedRow ? [selectedRow] : [];
    return rows.slice();
}

// Prints each row in order: build its payload, print it, then (when
// recording) log it. Stops at the first label or log row that fails.
//
// job: { templateId, copies, record, now() -> Date,
//        print(templateId, payload, copies) -> bool, log(arguments) -> bool }
//
// Returns { done: the rows printed (and logged when recording) before any
// failure, failedRow: the row that failed or null, failedStep: "print",
// "log" or "" }. Only `done` may leave the ticket: the failed row and those
// after it stay, so the next press neither prints nor logs a row twice.
function printRows(rows, job) {
    var done = [];
    for (var i = 0; i < rows.length; ++i) {
        var row = rows[i];
        var payload = LabelPayload.build(row, job.now());
        if (!job.print(job.templateId, payload, job.copies))
            return { done: done, failedRow: row, failedStep: "print" };
        if (job.record && !job.log(LabelPayload.logArguments(payload, row)))
            return { done: done, failedRow: row, failedStep: "log" };
        done.push(row);
    }
    return { done: done, failedRow: null, failedStep: "" };
}

// The error toast of a stopped print: the component's own reason when it
// gave one.
function failureMessage(failedStep, reason) {
    if (reason)
        return String(reason);
    return failedStep === "log" ? "写入打印日志失败" : "打印失败";
}
