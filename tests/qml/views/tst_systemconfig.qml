import QtQuick
import QtTest
import Tarvos
import LumiroFixtures

// The system settings dialog over the real settings store: what it shows for
// stored values, what each operator edit stores, closing, and that the
// catalogue password stays in the owner-only settings file and nowhere else.
Item {
    id: host
    width: 1280
    height: 720

    TestCase {
        id: testCase
        name: "SystemConfig"
        when: windowShown

        readonly property var allKeys: ["system/printCopies", "system/printSelectedRow", "system/printAutoRecord",
                                        "system/printAutoClear", "system/authAccount", "system/authPassword"]

        Component {
            id: dialogComponent
            SystemConfig {}
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        // One for the whole run: a spy made per test stays connected to the
        // singleton after it is destroyed.
        SignalSpy {
            id: settingsSpy
            target: SettingsStore
            signalName: "valueChanged"
        }

        MessageLog {
            id: messageLog
        }

        FileProbe {
            id: files
        }

        function init() {
            SettingsStore.clear()
        }

        function makeDialog() {
            const dialog = createTemporaryObject(dialogComponent, host)
            verify(dialog)
            return dialog
        }

        function openDialog(dialog) {
            dialog.open()
            tryCompare(dialog, "opened", true, 3000)
        }

        function control(dialog, name) {
            const item = findChild(dialog.contentItem, name)
            verify(item, name)
            return item
        }

        function storedKeys() {
            return allKeys.filter(key => SettingsStore.contains(key))
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        // Clicks into a field, selects its text and replaces it by typing.
        function retype(field, text) {
            mouseClick(field)
            verify(field.activeFocus)
            field.selectAll()
            if (field.text.length > 0)
                keyClick(Qt.Key_Backspace)
            typeText(text)
        }

        function test_size_centredOnItsParent() {
            const dialog = makeDialog()
            openDialog(dialog)
            compare(dialog.width, 840)
            compare(dialog.height, 690)
            compare(dialog.x, 220)
            compare(dialog.y, 15)
        }

        function test_emptyStore_showsDefaultsAndStoresOnlyTheSelectedRowSwitch() {
            const dialog = makeDialog()
            compare(control(dialog, "copiesField").text, "1")
            verify(control(dialog, "printSelectedRowSwitch").checked)
            verify(control(dialog, "autoRecordSwitch").checked)
            verify(control(dialog, "autoClearSwitch").checked)
            compare(control(dialog, "accountField").text, "")
            compare(control(dialog, "passwordField").text, "")
            compare(storedKeys(), ["system/printSelectedRow"])
            compare(SettingsStore.value("system/printSelectedRow"), true)
        }

        function test_storedCopies_data() {
            return [
                { tag: "3.7", stored: 3.7, shown: "3" },
                { tag: "12abc", stored: "12abc", shown: "12" },
                { tag: "abc", stored: "abc", shown: "1" },
                { tag: "empty text", stored: "", shown: "1" },
                { tag: "0", stored: 0, shown: "1" },
                { tag: "-5", stored: -5, shown: "1" },
                { tag: "12000", stored: 12000, shown: "12000" },
                { tag: "text 2.9", stored: "2.9", shown: "2" },
                { tag: "blanks and sign", stored: "  +7 copies", shown: "7" }
            ]
        }

        function test_storedCopies(data) {
            SettingsStore.setValue("system/printCopies", data.stored)
            const dialog = makeDialog()
            compare(control(dialog, "copiesField").text, data.shown)
            compare(dialog.printCopies, Number(data.shown))
            compare(SettingsStore.value("system/printCopies"), data.stored, "loading writes nothing back")
        }

        function test_storedSwitches_data() {
            return [
                { tag: "true", stored: true, on: true },
                { tag: "false", stored: false, on: false },
                { tag: "text true", stored: "true", on: true },
                { tag: "text false", stored: "false", on: false },
                { tag: "1", stored: 1, on: true },
                { tag: "0", stored: 0, on: false },
                { tag: "text 1", stored: "1", on: true },
                { tag: "text 0", stored: "0", on: false },
                { tag: "True", stored: "True", on: true },
                { tag: "yes", stored: "yes", on: true },
                { tag: "2", stored: 2, on: true }
            ]
        }

        function test_storedSwitches(data) {
            const keys = [["system/printSelectedRow", "printSelectedRowSwitch", "printSelectedRow"],
                          ["system/printAutoRecord", "autoRecordSwitch", "autoRecordAfterPrint"],
                          ["system/printAutoClear", "autoClearSwitch", "autoClearAfterPrint"]]
            for (const [key] of keys)
                SettingsStore.setValue(key, data.stored)
            const dialog = makeDialog()
            for (const [key, switchName, property] of keys) {
                compare(control(dialog, switchName).checked, data.on, switchName)
                compare(dialog[property], data.on, property)
                compare(SettingsStore.value(key), data.stored, "loading writes nothing back")
            }
        }

        function test_switchToggle_storesTheNewStateAtOnce_data() {
            return [
                { tag: "print selected row", name: "printSelectedRowSwitch", key: "system/printSelectedRow" },
                { tag: "auto record", name: "autoRecordSwitch", key: "system/printAutoRecord" },
                { tag: "auto clear", name: "autoClearSwitch", key: "system/printAutoClear" }
            ]
        }

        function test_switchToggle_storesTheNewStateAtOnce(data) {
            const dialog = makeDialog()
            openDialog(dialog)
            const toggle = control(dialog, data.name)
            mouseClick(toggle)
            verify(!toggle.checked)
            compare(SettingsStore.value(data.key), false)
            mouseClick(toggle)
            compare(SettingsStore.value(data.key), true)
        }

        function test_copiesTyping() {
            const dialog = makeDialog()
            openDialog(dialog)
            const field = control(dialog, "copiesField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(field.text, "")
            verify(!SettingsStore.contains("system/printCopies"), "an emptied field stores nothing")
            keyClick("1")
            compare(SettingsStore.value("system/printCopies"), 1)
            keyClick("2")
            compare(SettingsStore.value("system/printCopies"), 12)
            compare(dialog.printCopies, 12)

            for (const refused of ["a", ".", "-", "+"]) {
                keyClick(refused)
                compare(field.text, "12", "refused: " + refused)
            }

            retype(field, "9999")
            compare(SettingsStore.value("system/printCopies"), 9999)
            keyClick("9")
            compare(field.text, "9999", "a fifth digit is refused")
            compare(SettingsStore.value("system/printCopies"), 9999)

            retype(field, "0")
            compare(field.text, "0")
            compare(SettingsStore.value("system/printCopies"), 9999, "0 is not acceptable yet")
            keyClick("5")
            compare(field.text, "5")
            compare(SettingsStore.value("system/printCopies"), 5)

            keyClick(Qt.Key_Return)
            compare(SettingsStore.value("system/printCopies"), 5)
        }

        function test_emptiedCopies_closingStoresNothingAndTheNextOpeningShowsTheStoredNumber() {
            SettingsStore.setValue("system/printCopies", 4)
            const dialog = makeDialog()
            openDialog(dialog)
            const field = control(dialog, "copiesField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false, 3000)
            compare(SettingsStore.value("system/printCopies"), 4)
            compare(dialog.printCopies, 4)
            openDialog(dialog)
            compare(field.text, "4")
        }

        function test_account_isTrimmedAsTyped() {
            const dialog = makeDialog()
            openDialog(dialog)
            const field = control(dialog, "accountField")
            mouseClick(field)
            typeText("ab ")
            compare(field.text, "ab", "a blank typed at the end disappears at once")
            compare(SettingsStore.value("system/authAccount"), "ab")
            keyClick(Qt.Key_Left)
            keyClick(" ")
            keyClick("c")
            compare(field.text, "a cb", "blanks inside stay")
            compare(dialog.authAccount, "a cb")
            compare(SettingsStore.value("system/authAccount"), "a cb")
        }

        function test_account_pastedBlanksAreDropped_data() {
            return [
                { tag: "blanks around", pasted: "  shop01  ", stored: "shop01" },
                { tag: "ideographic spaces and a line break", pasted: "\u3000shop02\n", stored: "shop02" },
                { tag: "blanks only", pasted: "   ", stored: "" }
            ]
        }

        function test_account_pastedBlanksAreDropped(data) {
            const dialog = makeDialog()
            openDialog(dialog)
            const field = control(dialog, "accountField")
            mouseClick(field)
            Tools.clipText(data.pasted)
            keySequence(StandardKey.Paste)
            compare(field.text, data.stored)
            compare(SettingsStore.value("system/authAccount"), data.stored)
            verify(SettingsStore.contains("system/authAccount"))
        }

        function test_password_isStoredAsTyped() {
            const dialog = makeDialog()
            openDialog(dialog)
            const field = control(dialog, "passwordField")
            mouseClick(field)
            typeText(" p w ")
            compare(SettingsStore.value("system/authPassword"), " p w ")
            compare(dialog.authPassword, " p w ")
            verify(field.displayText !== field.text, "shown masked")
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(SettingsStore.value("system/authPassword"), "")
            verify(SettingsStore.contains("system/authPassword"), "the key stays in the store")
        }

        function test_password_reachesNoMessageAndOnlyTheOwnerOnlySettingsFile() {
            const secret = "Zq7-secret-Pw"
            messageLog.clear()
            const dialog = makeDialog()
            openDialog(dialog)
            const field = control(dialog, "passwordField")
            mouseClick(field)
            typeText(secret)
            keyClick(Qt.Key_Tab)
            mouseClick(control(dialog, "autoClearSwitch"))
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false, 3000)
            openDialog(dialog)
            compare(field.text, secret)
            console.log("[Tarvos] marker message")

            const texts = messageLog.messages.map(message => message.text)
            verify(texts.some(text => text.indexOf("marker message") >= 0), "the log records what the process prints")
            for (const part of [secret, secret.substring(0, 8)])
                verify(!texts.some(text => text.indexOf(part) >= 0), "the password reached a message")
            verify(field.displayText.indexOf(secret) < 0, "the field shows it masked")

            const settingsFile = files.settingsFilePath()
            verify(files.readText(settingsFile).indexOf(secret) >= 0, "stored in the settings file")
            verify(files.isOwnerOnly(settingsFile), "the settings file is readable by its owner only")
            const exported = TestPaths.testRoot + "/settings-export.json"
            verify(SettingsStore.saveToJson(exported))
            verify(files.readText(exported).indexOf(secret) >= 0)
            verify(files.isOwnerOnly(exported), "an export is readable by its owner only")
        }

        function test_closing_data() {
            return [
                { tag: "close button", how: "button", signals: 1, closed: true },
                { tag: "escape", how: "escape", signals: 0, closed: true },
                { tag: "press outside", how: "outside", signals: 0, closed: false }
            ]
        }

        function test_closing(data) {
            const dialog = makeDialog()
            const spy = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "backRequested" })
            openDialog(dialog)
            if (data.how === "button")
                mouseClick(control(dialog, "closeButton"))
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(host, 20, 20)
            compare(spy.count, data.signals)
            if (data.closed)
                tryCompare(dialog, "visible", false, 3000)
            else
                verify(dialog.visible)
            compare(storedKeys(), ["system/printSelectedRow"], "closing stores nothing")
        }

        function test_keyChangedWhileClosed_showsAtTheNextOpening() {
            const dialog = makeDialog()
            openDialog(dialog)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false, 3000)
            SettingsStore.setValue("system/printCopies", 6)
            SettingsStore.setValue("system/printAutoRecord", "false")
            SettingsStore.setValue("system/authAccount", "  counter ")
            SettingsStore.remove("system/printSelectedRow")
            openDialog(dialog)
            compare(control(dialog, "copiesField").text, "6")
            verify(!control(dialog, "autoRecordSwitch").checked)
            compare(control(dialog, "accountField").text, "counter")
            compare(SettingsStore.value("system/authAccount"), "  counter ", "the stored account is not rewritten")
            compare(SettingsStore.value("system/printSelectedRow"), true, "stored again when absent")
        }

        // Tapped right after the opening, a switch turns from the stored
        // state, not from what the dialog showed at its last opening.
        function test_keyChangedWhileClosed_aTapRightAfterOpeningActsOnIt() {
            const dialog = makeDialog()
            openDialog(dialog)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false, 3000)
            SettingsStore.setValue("system/printAutoRecord", false)
            dialog.open()
            mouseClick(control(dialog, "autoRecordSwitch"))
            compare(SettingsStore.value("system/printAutoRecord"), true)
            tryCompare(dialog, "opened", true, 3000)
            verify(control(dialog, "autoRecordSwitch").checked)
            compare(dialog.autoRecordAfterPrint, true)
        }

        function test_loading_togglesNothingAndStoresNothing() {
            SettingsStore.setValue("system/printAutoClear", false)
            const dialog = makeDialog()
            settingsSpy.clear()
            openDialog(dialog)
            compare(settingsSpy.count, 0)
            verify(!control(dialog, "autoClearSwitch").checked)
            verify(!SettingsStore.contains("system/printAutoRecord"))
        }
    }
}
