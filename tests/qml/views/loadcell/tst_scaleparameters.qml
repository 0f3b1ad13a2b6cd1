import QtQuick
import QtTest
import Tarvos

// The device parameter form against the scripted scale: the command and the
// paramChanged of every field, the unit and full-scale rules, the baud pair,
// and the read-back of twelve steps with silent, partial, repeated and noisy
// answers.
Item {
    width: 1280
    height: 720

    Item {
        id: page
        anchors.fill: parent
    }

    ScaleSetupTestCase {
        id: testCase
        name: "ScaleParameters"
        page: page

        property SignalSpy changes: null

        readonly property string queries: "AT+AUTO=0\rAT+UNIT?\rAT+DEC?\rAT+CAPA?\rAT+FILTER?\rAT+SAMPLERT?\r"
                                          + "AT+REPORTRT?\rAT+PRINTX?\rAT+DIV?\rAT+ZTRACK?\rAT+OPENC?\rAT+BAUD?\r"

        Component {
            id: spyComponent
            SignalSpy { signalName: "paramChanged" }
        }

        function form() { return child("scaleParameters") }
        function field(name) { return panelChild("scaleParameters", name) }
        function announced() { return changes.signalArguments.map(args => [args[0], args[1]]) }

        // A dialog over a connected scale, not opened yet.
        function prepare(switches, device, timeoutMs) {
            startScale(switches || {})
            if (device)
                verify(scale.setState({ settings: device }))
            makeManager()
            connectManager()
            makeDialog()
            if (timeoutMs)
                form()._bootstrapTimeoutMs = timeoutMs
            changes = createTemporaryObject(spyComponent, testCase, { target: form() })
        }

        function openAndRead(switches, device, timeoutMs) {
            prepare(switches, device, timeoutMs)
            openDialog()
            waitForReadback()
        }

        // Received commands in order, each with the time the scale got it.
        function commandTimes() {
            return scale.transcript().filter(entry => entry.dir === "rx")
        }

        // --- operator changes ---------------------------------------------

        function test_dropDownSendsItsCommandAndAnnouncesIt_data() {
            return [
                { tag: "decimal places", control: "decimalPlacesComboBox", entry: 0, command: "AT+DEC=1\r", key: "decimalPlaces", value: 1 },
                { tag: "filter", control: "filterStrengthComboBox", entry: 2, command: "AT+FILTER=2\r", key: "filterStrength", value: 2 },
                { tag: "sample rate", control: "sampleRateComboBox", entry: 1, command: "AT+SAMPLERT=1\r", key: "sampleRate", value: 1 },
                { tag: "upload rate", control: "uploadRateComboBox", entry: 2, command: "AT+REPORTRT=20\r", key: "uploadRate", value: 2 },
                { tag: "output format", control: "outputFormatComboBox", entry: 3, command: "AT+PRINTX=4\r", key: "outputFormat", value: 4 },
                { tag: "division", control: "divisionValueComboBox", entry: 7, command: "AT+DIV=50\r", key: "divisionValue", value: 50 },
                { tag: "zero tracking", control: "zeroTrackingComboBox", entry: 3, command: "AT+ZTRACK=1.5\r", key: "zeroTracking", value: 1.5 },
                { tag: "zero tracking whole", control: "zeroTrackingComboBox", entry: 2, command: "AT+ZTRACK=1\r", key: "zeroTracking", value: 1 },
                { tag: "entry already shown", control: "sampleRateComboBox", entry: 0, command: "AT+SAMPLERT=0\r", key: "sampleRate", value: 0 }
            ]
        }

        function test_dropDownSendsItsCommandAndAnnouncesIt(data) {
            openAndRead()
            scale.clearLog()
            changes.clear()
            chooseEntry(field(data.control), data.entry)
            waitForReceived(data.command)
            compare(announced(), [[data.key, data.value]])
        }

        function test_unitChosenWhileConnectedIsStoredAnnouncedAndSent() {
            openAndRead()
            scale.clearLog()
            changes.clear()
            chooseEntry(field("unitComboBox"), 1)
            compare(SettingsStore.value("scale/unit", ""), 1)
            compare(announced(), [["unit", 1]])
            waitForReceived("AT+UNIT=1\r")
        }

        function test_unitChosenWhileDisconnectedReturnsToTheStoredUnit_data() {
            return [
                { tag: "nothing stored", stored: undefined, entry: 1, shown: "公斤" },
                { tag: "stored 斤", stored: "1", entry: 0, shown: "斤" }
            ]
        }

        function test_unitChosenWhileDisconnectedReturnsToTheStoredUnit(data) {
            if (data.stored !== undefined)
                SettingsStore.setValue("scale/unit", data.stored)
            startScale()
            makeDialog()
            changes = createTemporaryObject(spyComponent, testCase, { target: form() })
            openDialog()
            chooseEntry(field("unitComboBox"), data.entry)
            compare(field("unitComboBox").currentText, data.shown)
            compare(SettingsStore.value("scale/unit", undefined), data.stored)
            compare(changes.count, 0)
            compare(scale.received, "")
        }

        function test_storedUnitAtReset_data() {
            return [
                { tag: "text 1", stored: "1", shown: "斤" },
                { tag: "number 1", stored: 1, shown: "斤" },
                { tag: "5", stored: 5, shown: "公斤" },
                { tag: "true", stored: true, shown: "公斤" },
                { tag: "nothing", stored: undefined, shown: "公斤" }
            ]
        }

        function test_storedUnitAtReset(data) {
            if (data.stored !== undefined)
                SettingsStore.setValue("scale/unit", data.stored)
            makeDialog()
            openDialog()
            compare(field("unitComboBox").currentText, data.shown)
        }

        function test_fullScaleField_data() {
            return [
                { tag: "whole number, Enter", text: "200", key: Qt.Key_Return, command: "AT+CAPA=200\r", announced: [["fullScaleKg", "200"]] },
                { tag: "decimal, Enter", text: "30.5", key: Qt.Key_Enter, command: "AT+CAPA=30\r", announced: [["fullScaleKg", "30.5"]] },
                { tag: "focus leaves", text: "15", key: Qt.Key_Tab, command: "AT+CAPA=15\r", announced: [["fullScaleKg", "15"]] },
                { tag: "empty", text: "", key: Qt.Key_Tab, command: "", announced: [] },
                { tag: "zero", text: "0", key: Qt.Key_Return, command: "", announced: [] },
                { tag: "letters", text: "abc", key: Qt.Key_Return, command: "", announced: [] },
                { tag: "negative", text: "-5", key: Qt.Key_Return, command: "", announced: [] }
            ]
        }

        function test_fullScaleField(data) {
            openAndRead()
            const fullScale = field("fullScaleField")
            compare(fullScale.placeholderText, "量程单位是Kg")
            click(fullScale)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Delete)
            typeText(data.text)
            scale.clearLog()
            changes.clear()
            keyClick(data.key)
            compare(announced(), data.announced)
            compare(fullScale.text, data.text)
            if (data.command !== "") {
                waitForReceived(data.command)
                return
            }
            // Something that is sent after it proves that nothing went before.
            chooseEntry(field("sampleRateComboBox"), 1)
            waitForReceived("AT+SAMPLERT=1\r")
        }

        function test_fullScaleFieldLeftUnchangedSendsItAgain() {
            openAndRead()
            const fullScale = field("fullScaleField")
            compare(fullScale.text, "30")
            click(fullScale)
            scale.clearLog()
            keyClick(Qt.Key_Tab)
            waitForReceived("AT+CAPA=30\r")
        }

        function test_switches() {
            openAndRead()
            scale.clearLog()
            changes.clear()
            const powerOnZero = field("powerOnZeroSwitch")
            const autoUpload = field("autoUploadSwitch")
            compare([powerOnZero.width, powerOnZero.height], [40, 20])
            click(powerOnZero)
            waitForReceived("AT+OPENC=1\r")
            verify(autoUpload.checked)
            click(autoUpload)
            waitForReceived("AT+OPENC=1\rAT+AUTO=0\r")
            click(autoUpload)
            waitForReceived("AT+OPENC=1\rAT+AUTO=0\rAT+AUTO=1\r")
            compare(announced(), [["powerOnZero", true], ["autoUpload", false], ["autoUpload", true]])
        }

        function test_baudPair() {
            openAndRead({}, { BAUD: "1,14400;2,115200" })
            const port = field("baudPortComboBox")
            const rate = panelChild("scaleParameters", "baudRateComboBox")
            compare(port.currentText, "USART1")
            compare(rate.currentText, "115200")
            compare(form()._baudRateUsart1, 14400)
            compare(port.width, 116)
            compare(rate.width, 116)
            scale.clearLog()
            changes.clear()

            chooseEntry(port, 1)
            compare(announced(), [["baudPortIndex", 1]])
            compare(rate.currentText, "115200")
            chooseEntry(rate, 3)
            waitForReceived("AT+BAUD=1,14400;2,9600\r")
            compare(announced(), [["baudPortIndex", 1], ["baudRate", 9600]])
            chooseEntry(port, 0)
            compare(rate.currentText, "115200")
            chooseEntry(port, 1)
            compare(rate.currentText, "9600")
            compare(scale.received, "AT+BAUD=1,14400;2,9600\r")
        }

        // --- read-back ------------------------------------------------------

        function test_readbackSendsTwelveStepsEachAfterThePreviousAnswer() {
            openAndRead()
            compare(scale.received, queries + "AT+AUTO=1\r")
            // Each command goes out only after the whole answer to the one before.
            const transcript = scale.transcript()
            let lastAnswer = -1
            let commands = 0
            for (let i = 0; i < transcript.length; ++i) {
                const entry = transcript[i]
                if (entry.dir === "rx") {
                    verify(commands === 0 || lastAnswer > 0, "command " + JSON.stringify(entry.bytes) + " before an answer")
                    lastAnswer = -1
                    ++commands
                } else if (entry.bytes.endsWith("\r\n")) {
                    lastAnswer = i
                }
            }
            compare(commands, 13)
        }

        function test_readbackAppliesTheDeviceValuesAndSendsNothingBack() {
            const device = { UNIT: "1", DEC: "1", CAPA: "200", FILTER: "2", SAMPLERT: "1", REPORTRT: "30",
                             PRINTX: "2", DIV: "7", ZTRACK: "0.50", OPENC: "1", BAUD: "1,9600;2,115200" }
            openAndRead({}, device)
            compare(["unitComboBox", "decimalPlacesComboBox", "filterStrengthComboBox", "sampleRateComboBox",
                     "uploadRateComboBox", "outputFormatComboBox", "divisionValueComboBox", "zeroTrackingComboBox"]
                    .map(name => field(name).currentText),
                    ["斤", "1位", "活体", "高", "30次/s", "SG+ASCII", "2", "0.5e"])
            compare(field("fullScaleField").text, "200")
            verify(field("powerOnZeroSwitch").checked)
            compare(panelChild("scaleParameters", "baudRateComboBox").currentText, "9600")
            compare(SettingsStore.value("scale/unit", ""), 1)
            compare(announced(), [["unit", 1], ["decimalPlaces", 1], ["fullScaleKg", "200"], ["filterStrength", 2],
                                  ["sampleRate", 1], ["uploadRate", 3], ["outputFormat", 2], ["divisionValue", 7],
                                  ["zeroTracking", 0.5], ["powerOnZero", true], ["baudRate", 9600], ["baudRate", 115200]])
            compare(scale.received, queries + "AT+AUTO=1\r")
        }

        function test_readbackFallbacks() {
            const device = { UNIT: "7", DEC: "5", REPORTRT: "15", PRINTX: "0", DIV: "abc", ZTRACK: "0.7",
                             OPENC: "on", BAUD: "2,9600;1,115200" }
            openAndRead({}, device)
            compare(["unitComboBox", "decimalPlacesComboBox", "uploadRateComboBox", "outputFormatComboBox",
                     "divisionValueComboBox", "zeroTrackingComboBox"].map(name => field(name).currentText),
                    ["公斤", "2位", "10次/s", "原生", "20", "0e"])
            const values = {}
            announced().forEach(change => values[change[0]] = change[1])
            compare(values, { unit: 0, decimalPlaces: 2, fullScaleKg: "30", filterStrength: 0, sampleRate: 0,
                              uploadRate: 1, outputFormat: 1, divisionValue: 20, zeroTracking: 0.7, powerOnZero: false })
            compare(form()._baudRateUsart1, 115200)
            compare(form()._baudRateUsart2, 115200)
        }

        function test_readbackSwitchesAutomaticUploadBackOn() {
            openAndRead()
            verify(field("autoUploadSwitch").checked)
            verify(!announced().some(change => change[0] === "autoUpload"))
            compare(scale.deviceSettings().AUTO, "1")
            manager.clearReceivedData()
            tryVerify(() => WeighProtocol.parseLatestWeightFromBuffer(manager.receivedData, 2048) !== null, 3000,
                      "no weight streams after the read-back")
        }

        function test_silentDevice() {
            openAndRead({ silent: ["*"] }, null, 200)
            compare(scale.received, queries + "AT+AUTO=1\r")
            const times = commandTimes()
            for (let i = 1; i < 13; ++i)
                // Arrival times at the scale jitter under load: half the wait still
                // tells a step that waited from one that did not.
                verify(times[i].t - times[i - 1].t >= 0.1, "step " + i + " ended after " + (times[i].t - times[i - 1].t) + " s")
            compare(changes.count, 0)
            compare(field("decimalPlacesComboBox").currentText, "2位")
            compare(field("fullScaleField").text, "")
            verify(field("autoUploadSwitch").checked)
        }

        function test_oneSilentQuery_data() {
            return [
                { tag: "no OK", silent: "AT+AUTO=0", step: 0 },
                { tag: "no decimals", silent: "AT+DEC?", step: 2 }
            ]
        }

        function test_oneSilentQuery(data) {
            openAndRead({ silent: [data.silent] }, { DEC: "1" }, 400)
            compare(scale.received, queries + "AT+AUTO=1\r")
            const times = commandTimes()
            verify(times[data.step + 1].t - times[data.step].t >= 0.2)
            compare(field("decimalPlacesComboBox").currentText, data.step === 2 ? "2位" : "1位")
            compare(field("unitComboBox").currentText, "公斤")
            compare(announced().some(change => change[0] === "decimalPlaces"), data.step !== 2)
        }

        function test_answersInPieces() {
            openAndRead({ split: [4, 9], stepMs: 40 }, { UNIT: "1", CAPA: "150" })
            compare(scale.received, queries + "AT+AUTO=1\r")
            compare(field("unitComboBox").currentText, "斤")
            compare(field("fullScaleField").text, "150")
            // No command went out between the pieces of an answer.
            const transcript = scale.transcript()
            let open = false
            for (let i = 0; i < transcript.length; ++i) {
                const entry = transcript[i]
                if (entry.dir === "tx")
                    open = !/[\r\n]$/.test(entry.bytes)
                else
                    verify(!open, "command " + JSON.stringify(entry.bytes) + " inside an answer")
            }
        }

        function test_noisyAnswers_data() {
            return [
                { tag: "older echo first", switches: { staleEcho: "7" } },
                { tag: "every echo twice", switches: { duplicateEcho: true } },
                { tag: "garbage before echoes", switches: { garbageEcho: true } },
                { tag: "weights between answers", switches: { weightBetween: true } }
            ]
        }

        function test_noisyAnswers(data) {
            openAndRead(data.switches, { UNIT: "1", DEC: "3", DIV: "10", BAUD: "1,38400;2,9600" })
            compare(scale.received, queries + "AT+AUTO=1\r")
            compare(["unitComboBox", "decimalPlacesComboBox", "divisionValueComboBox"].map(name => field(name).currentText),
                    ["斤", "3位", "10"])
            compare(form()._baudRateUsart2, 9600)
            compare(announced().filter(change => change[0] === "divisionValue"), [["divisionValue", 10]])
        }

        function test_resetDuringReadbackAsksAgain() {
            prepare({ silent: ["AT+CAPA?"] }, { DEC: "1" }, 1000)
            openDialog()
            tryVerify(() => scale.received.endsWith("AT+CAPA?\r"))
            tryCompare(field("decimalPlacesComboBox"), "currentText", "1位")
            closeDialog()
            openDialog()
            compare(field("decimalPlacesComboBox").currentText, "2位")
            waitForReadback()
            compare(scale.received, "AT+AUTO=0\rAT+UNIT?\rAT+DEC?\rAT+CAPA?\r" + queries + "AT+AUTO=1\r")
            compare(field("decimalPlacesComboBox").currentText, "1位")
        }

        function test_connectionStartsAReadbackOnlyWhileOpen() {
            startScale()
            makeDialog()
            connectManager()
            verify(!form()._bootstrapRunning)
            manager.disconnectSerialPort()
            openDialog()
            verify(!form()._bootstrapRunning)
            connectManager()
            verify(form()._bootstrapRunning)
            waitForReadback()
        }

        function test_operatorDuringReadback() {
            // The read-back waits for an "OK" the scale does not send by itself
            // (an "OK" to the operator's command would pass for it).
            prepare({ silent: ["AT+AUTO=0", "AT+FILTER=3"] }, { OPENC: "0" }, 60000)
            openDialog()
            tryCompare(scale, "received", "AT+AUTO=0\r")
            chooseEntry(field("filterStrengthComboBox"), 3)
            tryCompare(scale, "received", "AT+AUTO=0\rAT+FILTER=3\r")
            click(field("powerOnZeroSwitch"))
            verify(field("powerOnZeroSwitch").checked)
            compare(announced(), [["filterStrength", 3]])
            verify(scale.writeText("OK\r\n"))
            waitForReadback()
            compare(scale.received, "AT+AUTO=0\rAT+FILTER=3\r" + queries.slice("AT+AUTO=0\r".length) + "AT+AUTO=1\r")
            compare(field("filterStrengthComboBox").currentText, "测试")
            verify(!field("powerOnZeroSwitch").checked)
        }

        // A switch tapped right after the opening tap belongs to the
        // read-back that the opening started: it sends nothing.
        function test_switchTappedWhileTheDialogOpens() {
            prepare()
            dialog.open()
            click(field("powerOnZeroSwitch"))
            waitForReadback()
            compare(scale.received, queries + "AT+AUTO=1\r")
            compare(announced().filter(change => change[0] === "powerOnZero"), [["powerOnZero", false]])
            verify(!field("powerOnZeroSwitch").checked)
        }

        function test_connectionLostDuringReadback() {
            prepare({ silent: ["*"] }, null, 150)
            openDialog()
            tryCompare(scale, "received", "AT+AUTO=0\rAT+UNIT?\r")
            manager.disconnectSerialPort()
            tryVerify(() => !form()._bootstrapRunning, 5000)
            compare(scale.received, "AT+AUTO=0\rAT+UNIT?\r")
            verify(!field("autoUploadSwitch").checked)
        }
    }
}
