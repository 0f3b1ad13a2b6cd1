import QtQuick
import QtQuick.Controls
import QtTest
import Tarvos

Item {
    id: root
    width: 1280
    height: 720

    // A host in the way the product screen uses the dialog: it stores the id
    // before opening, deletes on `confirmed` and clears the id on `cancelled`
    // and on `closed`.
    property string pendingId: ""
    property var deleted: []

    Item {
        ConfirmDialog {
            id: dialog
            onConfirmed: root.deleted.push(root.pendingId)
            onCancelled: root.pendingId = ""
            onClosed: root.pendingId = ""
        }
    }

    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    SignalSpy { id: openedSpy; target: dialog; signalName: "opened" }
    SignalSpy { id: closedSpy; target: dialog; signalName: "closed" }

    TestCase {
        name: "ConfirmDialog"
        when: windowShown

        function openDialog() {
            root.pendingId = "P-17"
            root.deleted = []
            openedSpy.clear()
            closedSpy.clear()
            dialog.open()
            openedSpy.wait()
            return createTemporaryObject(recorderComponent, root, {
                target: dialog, signalNames: ["confirmed", "cancelled", "closed"]
            })
        }

        function button(name) {
            const b = findChild(dialog.footer, name)
            verify(b, name)
            return b
        }

        function test_defaultsAndLook() {
            compare(dialog.message, "确定要执行此操作吗？")
            compare(dialog.confirmText, "确定")
            compare(dialog.cancelText, "取消")
            compare(dialog.title, "")
            openDialog()
            compare(dialog.parent, Overlay.overlay)
            verify(dialog.modal)
            compare(dialog.x, Math.round((root.width - dialog.width) / 2))
            compare(dialog.y, Math.round((root.height - dialog.height) / 2))
            compare(button("cancelButton").text, "取消")
            compare(button("confirmButton").text, "确定")
            compare(button("cancelButton").width, 80)
            compare(button("confirmButton").height, 32)
            const cancelAt = button("cancelButton").mapToItem(dialog.footer, 0, 0)
            const confirmAt = button("confirmButton").mapToItem(dialog.footer, 0, 0)
            compare(confirmAt.x - cancelAt.x, 92)
            compare(dialog.footer.width - (confirmAt.x + 80), 20)
            compare(dialog.footer.height - (confirmAt.y + 32), 20)
            compare(findChild(dialog.contentItem, "question").text, "确定要执行此操作吗？")
            keyClick(Qt.Key_Escape)
            closedSpy.wait()
        }

        // The outcome signal comes before `closed`, so the host still has its id.
        function test_outcomes_data() {
            return [
                { tag: "confirm", action: "confirmButton", log: ["confirmed", "closed"], deleted: ["P-17"] },
                { tag: "cancel", action: "cancelButton", log: ["cancelled", "closed"], deleted: [] },
                { tag: "Escape", action: "escape", log: ["closed"], deleted: [] },
                { tag: "press outside", action: "outside", log: ["closed"], deleted: [] }
            ]
        }

        function test_outcomes(data) {
            const log = openDialog()
            if (data.action === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.action === "outside")
                mouseClick(root, 20, 20)
            else
                mouseClick(button(data.action))
            closedSpy.wait()
            tryCompare(dialog, "visible", false)
            compare(log.entries, data.log)
            compare(root.deleted, data.deleted)
            compare(root.pendingId, "")
        }

        // Taps right after the opening and again while the dialog closes:
        // the first answer acts, the second does nothing.
        function test_answersOncePerOpening_data() {
            return [
                { tag: "confirm twice", taps: ["confirmButton", "confirmButton"], log: ["confirmed", "closed"] },
                { tag: "cancel, then confirm", taps: ["cancelButton", "confirmButton"], log: ["cancelled", "closed"] },
                { tag: "confirm, then cancel", taps: ["confirmButton", "cancelButton"], log: ["confirmed", "closed"] }
            ]
        }

        function test_answersOncePerOpening(data) {
            root.pendingId = "P-17"
            root.deleted = []
            closedSpy.clear()
            const log = createTemporaryObject(recorderComponent, root, {
                target: dialog, signalNames: ["confirmed", "cancelled", "closed"]
            })
            dialog.open()
            for (const tap of data.taps)
                mouseClick(button(tap))
            closedSpy.wait()
            compare(log.entries, data.log)
            compare(root.deleted, data.log[0] === "confirmed" ? ["P-17"] : [])

            // The next opening is answered again.
            const again = openDialog()
            mouseClick(button("confirmButton"))
            closedSpy.wait()
            compare(again.entries, ["confirmed", "closed"])
        }

        function test_modalDialogBlocksTheWindow() {
            const behind = createTemporaryQmlObject(
                "import QtQuick; MouseArea { x: 10; y: 10; width: 100; height: 100; property int clicks: 0; onClicked: clicks++ }",
                root)
            openDialog()
            mouseClick(behind)
            compare(behind.clicks, 0)
            keyClick(Qt.Key_Escape)
            closedSpy.wait()
        }

        function test_confirmedHandlerCannotHoldItOpen() {
            const reopen = () => dialog.open()
            dialog.confirmed.connect(reopen)
            openDialog()
            mouseClick(button("confirmButton"))
            closedSpy.wait()
            tryCompare(dialog, "visible", false)
            dialog.confirmed.disconnect(reopen)
        }

        function test_reopensWithTheHostsTexts() {
            dialog.title = "删除商品"
            dialog.message = "删除后无法恢复，确定要删除这个商品以及它的全部库存记录和称重记录吗？这一步不能撤销。"
            dialog.confirmText = "删除"
            for (let round = 0; round < 2; ++round) {
                openDialog()
                compare(button("confirmButton").text, "删除")
                const question = findChild(dialog.contentItem, "question")
                verify(question.lineCount > 1, "a long question wraps")
                compare(findChild(dialog.contentItem, "body").implicitWidth, 320)
                compare(dialog.contentWidth, 320)
                verify(dialog.header.visible)
                mouseClick(button("cancelButton"))
                closedSpy.wait()
            }
            dialog.title = ""
            dialog.message = "确定要执行此操作吗？"
            dialog.confirmText = "确定"
        }
    }
}
