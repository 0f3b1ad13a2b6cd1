import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import Tarvos

Item {
    id: root
    width: 1280
    height: 720

    Item {
        Message { id: toast }
    }

    // Declared deep inside a drawer: it still shows against the whole window.
    Drawer {
        id: drawer
        width: 200
        height: root.height
        Item {
            Message { id: drawerToast }
        }
    }

    Component {
        id: narrowWindowComponent
        Window {
            width: 300
            height: 200
            visible: true
            property alias toast: narrowToast
            Message { id: narrowToast }
        }
    }

    Timer { id: pause; interval: 1000 }
    SignalSpy { id: pauseSpy; target: pause; signalName: "triggered" }
    SignalSpy { id: closedSpy; target: toast; signalName: "closed" }

    TestCase {
        name: "Message"
        when: windowShown

        function cleanup() {
            toast.close()
            tryCompare(toast, "visible", false)
        }

        function strip(t) { return findChild(t.contentItem, "toastStrip") || t.contentItem }

        function test_kinds_data() {
            return [
                { tag: "success", kind: "success", type: "success", fill: "#f0f9eb", border: "#e1f3d8", text: "#67c23a", icon: "v" },
                { tag: "info", kind: "info", type: "info", fill: "#edf2fc", border: "#ebeef5", text: "#909399", icon: "i" },
                { tag: "error", kind: "error", type: "error", fill: "#fef0f0", border: "#fde2e2", text: "#f56c6c", icon: "x" },
                { tag: "warning", kind: "warning", type: "warning", fill: "#fdf6ec", border: "#faecd8", text: "#e6a23c", icon: "!" },
                { tag: "upper case", kind: "SUCCESS", type: "success", fill: "#f0f9eb", border: "#e1f3d8", text: "#67c23a", icon: "v" },
                { tag: "mixed case", kind: "ErRoR", type: "error", fill: "#fef0f0", border: "#fde2e2", text: "#f56c6c", icon: "x" },
                { tag: "unknown kind", kind: "fatal", type: "warning", fill: "#fdf6ec", border: "#faecd8", text: "#e6a23c", icon: "!" },
                { tag: "no kind", kind: undefined, type: "warning", fill: "#fdf6ec", border: "#faecd8", text: "#e6a23c", icon: "!" }
            ]
        }

        function test_kinds(data) {
            toast.notify("保存成功", data.kind)
            compare(toast.type, data.type)
            compare(toast.backgroundColor, Qt.color(data.fill))
            compare(toast.borderColor, Qt.color(data.border))
            compare(toast.textColor, Qt.color(data.text))
            compare(toast.iconText, data.icon)
            const s = strip(toast)
            compare(s.color, Qt.color(data.fill))
            compare(s.border.color, Qt.color(data.border))
            compare(findChild(s, "toastBadge").color, Qt.color(data.text))
            compare(findChild(s, "toastText").color, Qt.color(data.text))
            compare(findChild(s, "toastText").text, "保存成功")
            verify(toast.visible)
        }

        function test_initialLookAndDirectTypes() {
            const fresh = createTemporaryQmlObject("import Tarvos; Message {}", root)
            compare(fresh.type, "warning")
            compare(fresh.messageText, "")
            compare(fresh.iconText, "!")
            compare(fresh.supportedTypes, ["success", "warning", "info", "error"])
            fresh.type = "bogus"
            compare(fresh.type, "bogus")
            compare(fresh.backgroundColor, Qt.color("#fdf6ec"))
            compare(fresh.typeColors("Info"), { background: "#edf2fc", border: "#ebeef5", text: "#909399" })
            compare(fresh.normalizedType(""), "warning")
            compare(fresh.normalizedType(null), "warning")
        }

        function test_messagesShownAsText_data() {
            return [
                { tag: "number", message: 42, shown: true, text: "42" },
                { tag: "markup stays plain", message: "<b>失败</b>", shown: true, text: "<b>失败</b>" },
                { tag: "empty", message: "", shown: false, text: "" },
                { tag: "null", message: null, shown: false, text: "" },
                { tag: "zero", message: 0, shown: false, text: "" },
                { tag: "false", message: false, shown: false, text: "" }
            ]
        }

        function test_messagesShownAsText(data) {
            toast.notify(data.message, "error")
            compare(toast.messageText, data.text)
            compare(toast.visible, data.shown)
            compare(findChild(strip(toast), "toastText").textFormat, Text.PlainText)
        }

        function test_geometry_data() {
            return [
                { tag: "1280 wide window", width: 1280, x: 480, toastWidth: 320 },
                { tag: "300 wide window", width: 300, x: 20, toastWidth: 260 }
            ]
        }

        function test_geometry(data) {
            let t = toast
            if (data.width !== root.width)
                t = createTemporaryObject(narrowWindowComponent, root).toast
            t.notify("已保存", "success")
            tryCompare(t, "visible", true)
            compare(t.width, data.toastWidth)
            compare(t.height, 44)
            compare(t.x, data.x)
            compare(t.y, 20)
            compare(t.parent.width, data.width)
            compare(t.modal, false)
            compare(t.dim, false)
            compare(t.closePolicy, Popup.NoAutoClose)
            t.close()
        }

        function test_followsTheWindowWhenItIsResized() {
            const window = createTemporaryObject(narrowWindowComponent, root)
            window.toast.notify("已保存", "success")
            tryCompare(window.toast, "x", 20)
            window.width = 501
            tryCompare(window.toast, "width", 320)
            compare(window.toast.x, 91, "(501 - 320) / 2 rounds its half upwards")
            window.width = 150
            tryCompare(window.toast, "width", 120)
            compare(window.toast.x, 15)
        }

        function test_staysInTheWindowWhenItsDrawerCloses() {
            drawer.open()
            tryCompare(drawer, "position", 1)
            drawerToast.notify("已删除", "success")
            drawer.close()
            tryCompare(drawer, "position", 0)
            tryCompare(drawer, "visible", false)
            verify(drawerToast.visible)
            compare(drawerToast.x, 480)
            compare(drawerToast.y, 20)
            compare(drawerToast.parent, Overlay.overlay)
            drawerToast.close()
        }

        function test_noAutomaticClosingButItsTimer() {
            toast.notify("打印失败", "error")
            keyClick(Qt.Key_Escape)
            mouseClick(root, 10, 400)
            mouseClick(root, 640, 42)
            verify(toast.visible)
        }

        // The toast hides `duration` ms after the last notify that showed a text.
        function test_secondNotifyRestartsTheTimer() {
            let hiddenAt = 0
            const onHide = () => hiddenAt = Date.now()
            toast.aboutToHide.connect(onHide)
            const first = Date.now()
            toast.notify("第一条", "info")
            pauseSpy.clear()
            pause.start()
            pauseSpy.wait(3000)
            verify(toast.visible)
            const second = Date.now()
            toast.notify("第二条", "success")
            compare(toast.messageText, "第二条")
            tryVerify(() => hiddenAt > 0, 5000)
            toast.aboutToHide.disconnect(onHide)
            verify(hiddenAt - second >= 2200 - 50, "hid " + (hiddenAt - second) + " ms after the second call")
            verify(hiddenAt - second < 2200 + 1000, "hid " + (hiddenAt - second) + " ms after the second call")
            verify(hiddenAt - first > 2200 + 800)
        }

        function test_emptyNotifyKeepsTheRunningTimer() {
            let hiddenAt = 0
            const onHide = () => hiddenAt = Date.now()
            toast.aboutToHide.connect(onHide)
            const first = Date.now()
            toast.notify("请选择商品", "warning")
            pauseSpy.clear()
            pause.start()
            pauseSpy.wait(3000)
            toast.notify("", "error")
            compare(toast.messageText, "")
            compare(toast.type, "warning")
            verify(toast.visible)
            tryVerify(() => hiddenAt > 0, 5000)
            toast.aboutToHide.disconnect(onHide)
            verify(hiddenAt - first >= 2200 - 50 && hiddenAt - first < 2200 + 1000,
                   "hid " + (hiddenAt - first) + " ms after the only shown message")
        }

        function test_longTextIsElidedOnOneLine() {
            toast.notify("打印机没有响应，请检查电源、纸张和数据线是否连接正常，然后重新打印这一张标签", "error")
            const text = findChild(strip(toast), "toastText")
            compare(toast.width, 320)
            compare(text.elide, Text.ElideRight)
            verify(text.truncated)
            compare(text.lineCount, 1)
        }
    }
}
