.pragma library

// Which colour of the serial terminal's status line a status text takes.
// A reported failure keeps the error colour also while the port is open (a
// failed write, bad hexadecimal digits); otherwise an open port reads as
// success.
function colorRole(connected, message) {
    const text = String(message === undefined || message === null ? "" : message)
    if (text.indexOf("错误") >= 0 || text.indexOf("失败") >= 0)
        return "error"
    return connected ? "success" : "text"
}
