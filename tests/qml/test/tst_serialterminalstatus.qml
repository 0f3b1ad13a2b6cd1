import QtQuick
import QtTest
import Tarvos
import "qrc:/qt/qml/Tarvos/test/SerialTerminalStatus.js" as SerialTerminalStatus

// The serial terminal's status colour rule, as plain functions.
TestCase {
    name: "SerialTerminalStatus"

    function test_colorRole_data() {
        return [
            { tag: "nothing yet", connected: false, message: "", role: "text" },
            { tag: "connected", connected: true, message: "已连接到 /dev/ttyUSB0", role: "success" },
            { tag: "sent while open", connected: true, message: "已发送 7 字节", role: "success" },
            { tag: "odd hex while open", connected: true, message: "十六进制数据长度必须为偶数", role: "success" },
            { tag: "bad hex while open", connected: true, message: "十六进制数据格式错误", role: "error" },
            { tag: "failed write while open", connected: true, message: "发送失败", role: "error" },
            { tag: "connect failed", connected: false, message: "连接失败: Permission denied", role: "error" },
            { tag: "port error", connected: false, message: "串口错误: Resource error", role: "error" },
            { tag: "closed", connected: false, message: "串口已断开", role: "text" },
            { tag: "not connected", connected: false, message: "串口未连接", role: "text" },
            { tag: "no message", connected: true, message: undefined, role: "success" }
        ]
    }

    function test_colorRole(data) {
        compare(SerialTerminalStatus.colorRole(data.connected, data.message), data.role)
    }
}
