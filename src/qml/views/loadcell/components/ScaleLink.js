.pragma library

// How the set-up screens hand a command to the serial connection. Every byte
// goes to a real device, so a screen must know whether its command was
// written before it acts on it.

function isOpen(serialPort) {
    return !!serialPort && serialPort.isConnected === true;
}

// Sends `command` as text and returns whether it was written: false, and
// nothing sent, for an empty command or a closed port; false when the write
// failed (the connection then reports "发送失败" instead of "已发送 N 字节").
function send(serialPort, command) {
    if (!command || !isOpen(serialPort))
        return false;
    serialPort.sendData(command, false);
    return String(serialPort.statusMessage).indexOf("已发送") === 0;
}
