import QtQuick
import QtTest
import Tarvos

// The calibration wizard in the open set-up dialog against the scripted
// scale: the risk warning's countdown, every stage with its texts and the
// exact bytes the scale receives, device texts split or in another case, the
// weight prompt, and no step entered while the port is closed.
Item {
    width: 1280
    height: 720

    Item {
        id: page
        anchors.fill: parent
    }

    ScaleSetupTestCase {
        id: testCase
        name: "Calibration"
        page: page

        function wizard() { return child("calibration") }
        function actionButton() { return child("calibrationActionButton") }
        function statusText() { return child("calibrationStatusText").text }
        function cardStates() { return [1, 2, 3].map(step => child("stepCard" + step + "State").text) }

        // The dialog open over a connected scale whose read-back has ended;
        // the scale writes further pieces of its replies only on "next", and
        // its weight stream is stopped so that no reading lands inside a text
        // a test writes in pieces.
        function setUpConnected(switches) {
            startScale(Object.assign({ stepMs: 0 }, switches || {}))
            makeManager()
            connectManager()
            makeDialog()
            openDialog()
            settleReadback()
        }

        function settleReadback() {
            waitForReadback()
            verify(scale.setState({ settings: { AUTO: "0" } }))
            scale.clearLog()
        }

        function passWarning() {
            const warning = wizardDialog("startCalibrationWarningDialog")
            click(actionButton())
            tryCompare(warning, "opened", true)
            const timer = wizardDialog("warningCountdownTimer")
            for (let tick = wizard()._warningCountdownRemaining; tick > 0; --tick)
                timer.triggered()
            click(wizardDialog("warningContinueButton"))
            tryCompare(warning, "visible", false)
        }

        function confirmZeroPoint() {
            const confirm = wizardDialog("zcalConfirmDialog")
            tryCompare(confirm, "opened", true)
            click(wizardDialog("zcalConfirmButton"))
            tryCompare(confirm, "visible", false)
        }

        function enterWeight(text) {
            click(actionButton())
            const input = wizardDialog("weightInputDialog")
            tryCompare(input, "opened", true)
            const field = wizardDialog("weightKgField")
            tryCompare(field, "activeFocus", true)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(text)
            return wizardDialog("weightInputConfirmButton")
        }

        function sendWeight(text) {
            click(enterWeight(text))
            tryCompare(wizardDialog("weightInputDialog"), "visible", false)
        }

        function toStage2() {
            passWarning()
            confirmZeroPoint()
            waitForReceived("AT+ZCAL\r")
            verify(scale.writeNextPiece())
            tryCompare(wizard(), "stage", 2)
        }

        function placeWeight() {
            click(actionButton())
            const place = wizardDialog("weightPlaceDialog")
            tryCompare(place, "opened", true)
            click(wizardDialog("weightPlaceConfirmButton"))
            tryCompare(place, "visible", false)
        }

        function test_firstDisplay() {
            makeDialog()
            openDialog()
            compare(statusText(), "点击开始校准，按步骤完成流程")
            compare(actionButton().text, "开始校准")
            verify(actionButton().enabled)
            compare(cardStates(), ["未开始", "未开始", "未开始"])
            compare(child("connector12").dashCount, 8)
            verify(!child("connector12").reached)
            verify(!child("connector23").reached)
        }

        function test_warningCountdown() {
            makeDialog()
            openDialog()
            const warning = wizardDialog("startCalibrationWarningDialog")
            const timer = wizardDialog("warningCountdownTimer")
            const proceed = wizardDialog("warningContinueButton")
            click(actionButton())
            tryCompare(warning, "opened", true)
            compare([warning.width, warning.height], [420, 310])
            compare(warning.title, "高风险操作确认")
            verify(timer.running)
            compare(proceed.text, "继续确认 (30s)")
            verify(!proceed.enabled)
            // Ticks fired one after the other, with no event in between.
            for (let tick = 1; tick < 30; ++tick)
                timer.triggered()
            compare(proceed.text, "继续确认 (1s)")
            verify(!proceed.enabled)
            timer.triggered()
            compare(proceed.text, "继续确认")
            verify(proceed.enabled)
            verify(!timer.running)

            click(wizardDialog("warningCancelButton"))
            tryCompare(warning, "visible", false)
            click(actionButton())
            tryCompare(warning, "opened", true)
            compare(proceed.text, "继续确认 (30s)")
            for (let tick = 0; tick < 18; ++tick)
                timer.triggered()
            compare(proceed.text, "继续确认 (12s)")
            keyClick(Qt.Key_Escape)
            // Stopped as the warning starts closing, not once it has gone.
            verify(!timer.running)
            tryCompare(warning, "visible", false)
            compare(wizard()._warningCountdownRemaining, 12)
            click(actionButton())
            tryCompare(warning, "opened", true)
            compare(proceed.text, "继续确认 (30s)")
            keyClick(Qt.Key_Escape)
            tryCompare(warning, "visible", false)
            compare(wizard().stage, 0)
        }

        function toStage4() {
            toStage2()
            placeWeight()
            sendWeight("1")
            waitForReceived("AT+ZCAL\rAT+WCAL=1000\r")
            verify(scale.writeNextPiece())
            tryCompare(wizard(), "stage", 3)
            click(actionButton())
            compare(wizard().stage, 4)
        }

        // A query the wizard does not look at, sent after the taps: once the
        // scale has it, it has everything the taps sent before it.
        function receivedBeforeMark() {
            const mark = "AT+DEC?\r"
            manager.sendData(mark, false)
            tryVerify(() => scale.received.endsWith(mark), 5000, JSON.stringify(scale.received))
            return scale.received.slice(0, -mark.length)
        }

        function tapAll(names) {
            names.forEach(name => {
                if (name === "Escape")
                    keyClick(Qt.Key_Escape)
                else
                    mouseClick(wizardDialog(name))
            })
        }

        function allPromptsClosed() {
            return ["startCalibrationWarningDialog", "zcalConfirmDialog", "weightPlaceDialog", "weightInputDialog"]
                .every(name => !wizardDialog(name).visible)
        }

        // The warning counts from the tap that opens it: in the same turn its
        // continue button is disabled, and a tap on it does nothing.
        function test_warningCountsFromTheOpeningTap_data() {
            return [
                { tag: "开始校准", stage: 0 },
                { tag: "重新校准", stage: 4 }
            ]
        }

        function test_warningCountsFromTheOpeningTap(data) {
            if (data.stage === 4) {
                setUpConnected()
                toStage4()
                scale.clearLog()
            } else {
                makeDialog()
                openDialog()
            }
            const warning = wizardDialog("startCalibrationWarningDialog")
            const proceed = wizardDialog("warningContinueButton")
            compare(actionButton().text, data.tag)
            click(actionButton())
            compare(proceed.text, "继续确认 (30s)")
            verify(!proceed.enabled)
            mouseClick(proceed)
            tryCompare(warning, "opened", true)
            verify(!wizardDialog("zcalConfirmDialog").visible)
            keyClick(Qt.Key_Escape)
            tryCompare(warning, "visible", false)
            compare(wizard().stage, data.stage)
            if (scale)
                compare(receivedBeforeMark(), "")
        }

        // Every prompt as the operator taps it, the next tap right after the
        // last while the prompt still closes: a confirmation acts once, and a
        // tap after 取消 or Escape does nothing.
        function test_promptTapsWhileClosing_data() {
            return [
                { tag: "zero point: 确定 twice", prompt: "zero", taps: ["zcalConfirmButton", "zcalConfirmButton"],
                  sent: "AT+ZCAL\r", stage: 1, status: "请进行第一步：校准零点" },
                { tag: "zero point: 取消, 确定", prompt: "zero", taps: ["zcalCancelButton", "zcalConfirmButton"],
                  sent: "", stage: 0, status: "点击开始校准，按步骤完成流程" },
                { tag: "zero point: Escape, 确定", prompt: "zero", taps: ["Escape", "zcalConfirmButton"],
                  sent: "", stage: 0, status: "点击开始校准，按步骤完成流程" },
                { tag: "warning: 继续确认 twice, 确定", prompt: "warning",
                  taps: ["warningContinueButton", "warningContinueButton", "zcalConfirmButton"],
                  sent: "AT+ZCAL\r", stage: 1, status: "请进行第一步：校准零点" },
                { tag: "warning: 取消, 继续确认", prompt: "warning", taps: ["warningCancelButton", "warningContinueButton"],
                  sent: "", stage: 0, status: "点击开始校准，按步骤完成流程" },
                { tag: "place weight: Escape, 确定", prompt: "place", taps: ["Escape", "weightPlaceConfirmButton"],
                  sent: "", stage: 2, status: "零点校准完成,请进行下一步" },
                { tag: "weight: 确定 twice", prompt: "weight", taps: ["weightInputConfirmButton", "weightInputConfirmButton"],
                  sent: "AT+WCAL=20000\r", stage: 2, status: "校准中，请等待..." },
                { tag: "weight: Escape, 确定", prompt: "weight", taps: ["Escape", "weightInputConfirmButton"],
                  sent: "", stage: 2, status: "请放入校准使用的砝码" }
            ]
        }

        function test_promptTapsWhileClosing(data) {
            // The prompt's command goes unanswered, so that the status shows
            // what the taps alone did.
            const zeroPoint = data.prompt === "warning" || data.prompt === "zero"
            setUpConnected({ silent: [zeroPoint ? "AT+ZCAL" : "AT+WCAL=20000"] })
            switch (data.prompt) {
            case "warning":
                click(actionButton())
                tryCompare(wizardDialog("startCalibrationWarningDialog"), "opened", true)
                for (let tick = wizard()._warningCountdownRemaining; tick > 0; --tick)
                    wizardDialog("warningCountdownTimer").triggered()
                break
            case "zero":
                passWarning()
                break
            case "place":
                toStage2()
                click(actionButton())
                break
            case "weight":
                toStage2()
                placeWeight()
                enterWeight("20")
                break
            }
            scale.clearLog()
            tapAll(data.taps)
            tryVerify(allPromptsClosed)
            compare(receivedBeforeMark(), data.sent)
            compare(wizard().stage, data.stage)
            compare(statusText(), data.status)
        }

        // Typed right after the tap that opens the weight dialog, the weight
        // lands in its field.
        function test_weightTypedWhileItsDialogOpens() {
            setUpConnected({ silent: ["AT+WCAL=20000"] })
            toStage2()
            placeWeight()
            scale.clearLog()
            click(actionButton())
            typeText("20")
            mouseClick(wizardDialog("weightInputConfirmButton"))
            tryVerify(allPromptsClosed)
            compare(receivedBeforeMark(), "AT+WCAL=20000\r")
        }

        // A write that fails on the open port is reported as such, and the
        // wizard stays where it was.
        function test_failedWriteOnTheOpenPort_data() {
            return [
                { tag: "zero point", stage: 0, status: "点击开始校准，按步骤完成流程" },
                { tag: "weight", stage: 2, status: "请放入校准使用的砝码" }
            ]
        }

        function test_failedWriteOnTheOpenPort(data) {
            setUpConnected()
            if (data.stage === 2) {
                toStage2()
                placeWeight()
            }
            verify(scale.denyWrites(manager))
            if (data.stage === 2) {
                sendWeight("20")
            } else {
                passWarning()
                confirmZeroPoint()
            }
            const message = wizardDialog("notConnectedMessage")
            tryCompare(message, "opened", true)
            compare(message.messageText, "发送失败")
            verify(manager.isConnected)
            compare(wizard().stage, data.stage)
            compare(statusText(), data.status)
            verify(actionButton().enabled)
        }

        function test_wizardDialogsCloseOnEscapeOnly() {
            makeDialog()
            openDialog()
            passWarning()
            const confirm = wizardDialog("zcalConfirmDialog")
            tryCompare(confirm, "opened", true)
            compare([confirm.x, confirm.y, confirm.width, confirm.height], [430, 250, 420, 220])
            mouseClick(page, 10, 10)
            verify(confirm.opened)
            keyClick(Qt.Key_Escape)
            tryCompare(confirm, "visible", false)
            compare(wizard().stage, 0)
        }

        function test_everyStageWithItsTextsAndBytes() {
            setUpConnected()
            passWarning()
            confirmZeroPoint()
            waitForReceived("AT+ZCAL\r")
            compare(wizard().stage, 1)
            compare(dialog.calibrationStage, 1)
            verify(!actionButton().enabled)
            compare(actionButton().text, "下一步")
            compare(cardStates(), ["进行中", "未开始", "未开始"])
            // The scale's running text came with its answer.
            tryCompare(child("calibrationStatusText"), "text", "校准中，请保持平台清空")

            verify(scale.writeNextPiece())
            tryCompare(wizard(), "stage", 2)
            compare(statusText(), "零点校准完成,请进行下一步")
            compare(cardStates(), ["已完成", "进行中", "未开始"])
            verify(child("connector12").reached)
            verify(!child("connector23").reached)
            verify(actionButton().enabled)

            placeWeight()
            compare(statusText(), "请放入校准使用的砝码")
            const confirm = enterWeight(" 20")
            verify(confirm.enabled)
            click(confirm)
            tryCompare(wizardDialog("weightInputDialog"), "visible", false)
            waitForReceived("AT+ZCAL\rAT+WCAL=20000\r")
            tryCompare(child("calibrationStatusText"), "text", "校准中，请等待...")
            verify(!actionButton().enabled)

            verify(scale.writeNextPiece())
            tryCompare(wizard(), "stage", 3)
            compare(statusText(), "请进行第三步：校准完成")
            compare(cardStates(), ["已完成", "已完成", "进行中"])
            verify(child("connector23").reached)
            click(actionButton())
            compare(wizard().stage, 4)
            compare(statusText(), "校准流程已完成")
            compare(actionButton().text, "重新校准")
            compare(cardStates(), ["已完成", "已完成", "已完成"])
            compare(scale.received, "AT+ZCAL\rAT+WCAL=20000\r")
        }

        function test_completionTextAloneEndsStep1() {
            setUpConnected({ silent: ["AT+ZCAL"] })
            passWarning()
            confirmZeroPoint()
            waitForReceived("AT+ZCAL\r")
            compare(statusText(), "请进行第一步：校准零点")
            verify(scale.writeText("Completed, please proceed to the next step.\r\n"))
            tryCompare(wizard(), "stage", 2)
        }

        function test_deviceTextsAcrossReadsAndCase_data() {
            return [
                { tag: "split across two reads", pieces: ["Completed, please pro", "ceed to the next step.\r\n"], stage: 2 },
                { tag: "line breaks between words", pieces: ["Completed,\r\nplease proceed\r\nto the next step.\r\n"], stage: 2 },
                { tag: "weight data meanwhile", pieces: ["ST+00001.000,1,0\r\n", "Completed, please proceed to the next step.\r\n"], stage: 2 },
                { tag: "lower case", pieces: ["completed, please proceed to the next step.\r\n"], stage: 1 },
                { tag: "without the full stop", pieces: ["Completed, please proceed to the next step\r\n"], stage: 1 }
            ]
        }

        function test_deviceTextsAcrossReadsAndCase(data) {
            setUpConnected({ silent: ["AT+ZCAL"] })
            passWarning()
            confirmZeroPoint()
            waitForReceived("AT+ZCAL\r")
            for (let i = 0; i < data.pieces.length; ++i) {
                const before = manager.receivedData.length
                verify(scale.writeText(data.pieces[i]))
                tryVerify(() => manager.receivedData.length >= before + data.pieces[i].length)
                if (i < data.pieces.length - 1)
                    compare(wizard().stage, 1)
            }
            compare(wizard().stage, data.stage)
        }

        function test_lowerCaseScaleTextsKeepTheStepWaiting() {
            setUpConnected({ lowercase: true })
            passWarning()
            confirmZeroPoint()
            waitForReceived("AT+ZCAL\r")
            verify(scale.writeNextPiece())
            tryVerify(() => manager.receivedData.indexOf("completed, please proceed") >= 0)
            compare(wizard().stage, 1)
            compare(statusText(), "请进行第一步：校准零点")
        }

        function test_weightEntry_data() {
            return [
                { tag: "empty", text: "", command: "" },
                { tag: "letters", text: "abc", command: "" },
                { tag: "zero", text: "0", command: "" },
                { tag: "negative", text: "-1", command: "" },
                { tag: "below half a gram", text: "0.0004", command: "" },
                { tag: "too large", text: "1e13", command: "" },
                { tag: "after a blank", text: " 20", command: "AT+WCAL=20000\r" },
                { tag: "with its unit", text: "1.5kg", command: "AT+WCAL=1500\r" },
                { tag: "half kilogram", text: "2.5", command: "AT+WCAL=2500\r" }
            ]
        }

        function test_weightEntry(data) {
            setUpConnected()
            toStage2()
            placeWeight()
            scale.clearLog()
            const confirm = enterWeight(data.text)
            compare(confirm.enabled, data.command !== "")
            if (data.command === "") {
                mouseClick(confirm)
                verify(wizardDialog("weightInputDialog").opened)
                keyClick(Qt.Key_Escape)
                tryCompare(wizardDialog("weightInputDialog"), "visible", false)
                compare(statusText(), "请放入校准使用的砝码")
                verify(actionButton().enabled)
                compare(scale.received, "")
                return
            }
            click(confirm)
            waitForReceived(data.command)
        }

        function test_weightDialogKeepsItsTextAfterEscape() {
            setUpConnected()
            toStage2()
            click(actionButton())
            tryCompare(wizardDialog("weightPlaceDialog"), "opened", true)
            compare(wizardDialog("weightPlaceDialog").title, "提示")
            keyClick(Qt.Key_Escape)
            tryCompare(wizardDialog("weightPlaceDialog"), "visible", false)
            compare(statusText(), "零点校准完成,请进行下一步")
            placeWeight()
            enterWeight("12")
            keyClick(Qt.Key_Escape)
            tryCompare(wizardDialog("weightInputDialog"), "visible", false)
            click(actionButton())
            tryCompare(wizardDialog("weightInputDialog"), "opened", true)
            compare(wizardDialog("weightKgField").text, "12")
            keyClick(Qt.Key_Escape)
        }

        function test_weightPrompt() {
            setUpConnected({ weightPrompt: 50000 })
            toStage2()
            placeWeight()
            sendWeight("50")
            waitForReceived("AT+ZCAL\rAT+WCAL=50000\r")
            tryCompare(child("calibrationStatusText"), "text", "您未放入 50Kg的标准砝码")
            verify(scale.writeText("PLEASE PLACE THE 2500G STANDARD WEIGHT\r\n"))
            // The first prompt in the window still names the weight.
            tryVerify(() => manager.receivedData.indexOf("2500G") >= 0)
            compare(statusText(), "您未放入 50Kg的标准砝码")
            verify(scale.writeNextPiece())
            tryCompare(child("calibrationStatusText"), "text", "校准中，请等待...")
            verify(scale.writeText("Please place the 1000 g standard weight\r\n"))
            tryVerify(() => manager.receivedData.indexOf("1000 g") >= 0)
            compare(statusText(), "校准中，请等待...")
            verify(scale.writeNextPiece())
            tryCompare(wizard(), "stage", 3)
        }

        function test_promptForms_data() {
            return [
                { tag: "capitals without a blank", prompt: "PLEASE PLACE THE 2500G STANDARD WEIGHT", status: "您未放入 2.5Kg的标准砝码" },
                { tag: "zero grams", prompt: "Please place the 0 g standard weight", status: "校准中，请等待..." }
            ]
        }

        function test_promptForms(data) {
            setUpConnected({ silent: ["AT+WCAL=2500"] })
            toStage2()
            placeWeight()
            sendWeight("2.5")
            waitForReceived("AT+ZCAL\rAT+WCAL=2500\r")
            compare(statusText(), "校准中，请等待...")
            verify(scale.writeText(data.prompt + "\r\n"))
            tryVerify(() => manager.receivedData.indexOf(data.prompt) >= 0)
            compare(statusText(), data.status)
        }

        function test_portClosedStartsNoStep() {
            setUpConnected()
            manager.disconnectSerialPort()
            passWarning()
            confirmZeroPoint()
            const message = wizardDialog("notConnectedMessage")
            tryCompare(message, "opened", true)
            compare(message.messageText, "串口未连接")
            compare(wizard().stage, 0)
            compare(statusText(), "点击开始校准，按步骤完成流程")
            verify(actionButton().enabled)
            compare(scale.received, "")
        }

        function test_portClosedSendsNoWeight() {
            setUpConnected()
            toStage2()
            placeWeight()
            const confirm = enterWeight("20")
            manager.disconnectSerialPort()
            click(confirm)
            tryCompare(wizardDialog("weightInputDialog"), "visible", false)
            tryCompare(wizardDialog("notConnectedMessage"), "opened", true)
            compare(wizard()._wcalIssued, false)
            compare(statusText(), "请放入校准使用的砝码")
            verify(actionButton().enabled)
            compare(scale.received, "AT+ZCAL\r")

            // Connected again, the weight goes out from the same step.
            scale.clearLog()
            connectManager()
            settleReadback()
            sendWeight("20")
            waitForReceived("AT+WCAL=20000\r")
        }

        function test_recalibrationIgnoresTheEarlierRunsTexts() {
            setUpConnected({ stepMs: 0 })
            toStage2()
            placeWeight()
            sendWeight("1")
            waitForReceived("AT+ZCAL\rAT+WCAL=1000\r")
            verify(scale.writeNextPiece())
            tryCompare(wizard(), "stage", 3)
            click(actionButton())
            compare(wizard().stage, 4)

            scale.clearLog()
            verify(scale.configure({ silent: ["AT+ZCAL"] }))
            passWarning()
            confirmZeroPoint()
            waitForReceived("AT+ZCAL\r")
            compare(wizard().stage, 1)
            compare(manager.receivedData.indexOf("Completed"), -1)
            verify(!wizard()._weightPlacedConfirmed)
            verify(!wizard()._wcalIssued)
            verify(scale.writeText("ST+00001.000,1,0\r\n"))
            tryVerify(() => manager.receivedData.indexOf("ST+") >= 0)
            compare(wizard().stage, 1)
        }

        function test_closedDialogKeepsFollowingTheDevice() {
            setUpConnected()
            passWarning()
            confirmZeroPoint()
            waitForReceived("AT+ZCAL\r")
            closeDialog()
            verify(scale.writeNextPiece())
            tryCompare(dialog, "calibrationStage", 2)
            scale.clearLog()
            openDialog()
            waitForReadback()
            compare(wizard().stage, 2)
            compare(cardStates(), ["已完成", "进行中", "未开始"])
        }
    }
}
