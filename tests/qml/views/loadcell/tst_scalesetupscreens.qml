import QtQuick
import QtTest
import Tarvos

// Pictures of every step of the set-up dialog against the scripted scale, for
// people to look at: registered to run under Xvfb in the build folder's
// screenshots/scalesetup, where they are saved. Nothing compares their pixels.
Item {
    id: window
    width: 1280
    height: 720

    Rectangle {
        id: page
        anchors.fill: parent
        color: "#eef1f5"
    }

    ScaleSetupTestCase {
        name: "ScaleSetupScreens"
        page: page

        property int shot: 0

        function snap(name) {
            // The pointer off every control, so that no hover look is pictured.
            mouseMove(window, 1, 1)
            waitForRendering(window)
            const file = String(++shot).padStart(2, "0") + "-" + name + ".png"
            grabImage(window).save(file)
        }

        function waitForDialog(name) {
            tryCompare(child(name), "opened", true)
        }

        function test_everyStep() {
            startScale({ stepMs: 0, weightPrompt: 20000 })
            verify(scale.setState({ settings: { UNIT: "1", CAPA: "150", DIV: "10", ZTRACK: "1.5", OPENC: "1" } }))
            makeDialog()
            openDialog()
            snap("disconnected")

            // Calibrating without a connection: no step starts, a toast says why.
            click(child("calibrationActionButton"))
            waitForDialog("startCalibrationWarningDialog")
            for (let tick = child("calibration")._warningCountdownRemaining; tick > 0; --tick)
                child("warningCountdownTimer").triggered()
            click(child("warningContinueButton"))
            waitForDialog("zcalConfirmDialog")
            click(child("zcalConfirmButton"))
            tryCompare(child("zcalConfirmDialog"), "visible", false)
            tryCompare(child("notConnectedMessage"), "opened", true)
            snap("not-connected")

            const portPanel = child("serialPortPanel")
            choosePort(findChild(portPanel, "portComboBox"), scale.portPath)
            mouseClick(findChild(portPanel, "baudRateComboBox"))
            tryCompare(findChild(portPanel, "baudRateComboBox").popup, "opened", true)
            snap("baud-rate-list")
            keyClick(Qt.Key_Escape)
            tryCompare(findChild(portPanel, "baudRateComboBox").popup, "visible", false)
            click(findChild(portPanel, "connectButton"))
            waitForReadback()
            verify(scale.setState({ settings: { AUTO: "0" } }))
            snap("connected-read-back")

            click(child("calibrationActionButton"))
            waitForDialog("startCalibrationWarningDialog")
            snap("risk-warning-countdown")
            const timer = child("warningCountdownTimer")
            for (let tick = child("calibration")._warningCountdownRemaining; tick > 0; --tick)
                timer.triggered()
            snap("risk-warning-ready")
            click(child("warningContinueButton"))
            waitForDialog("zcalConfirmDialog")
            snap("zero-point-confirm")
            click(child("zcalConfirmButton"))
            tryCompare(child("zcalConfirmDialog"), "visible", false)
            tryCompare(child("calibrationStatusText"), "text", "校准中，请保持平台清空")
            snap("step1-zero-running")
            verify(scale.writeNextPiece())
            tryCompare(child("calibration"), "stage", 2)
            snap("step2-zero-done")
            click(child("calibrationActionButton"))
            waitForDialog("weightPlaceDialog")
            snap("place-weight")
            click(child("weightPlaceConfirmButton"))
            tryCompare(child("weightPlaceDialog"), "visible", false)
            click(child("calibrationActionButton"))
            waitForDialog("weightInputDialog")
            typeText("20")
            snap("weight-entry")
            click(child("weightInputConfirmButton"))
            tryCompare(child("weightInputDialog"), "visible", false)
            tryCompare(child("calibrationStatusText"), "text", "您未放入 20Kg的标准砝码")
            snap("step2-weight-prompt")
            verify(scale.writeNextPiece())
            tryCompare(child("calibrationStatusText"), "text", "校准中，请等待...")
            snap("step2-weight-running")
            verify(scale.writeNextPiece())
            tryCompare(child("calibration"), "stage", 3)
            snap("step3")
            click(child("calibrationActionButton"))
            snap("finished")

            const area = child("scrollArea")
            // From the label column: a text field would take the drag for a selection.
            mouseDrag(area, 60, area.height - 20, 0, -400)
            tryVerify(() => area.atYEnd)
            snap("parameters")
            const port = findChild(child("scaleParameters"), "baudPortComboBox")
            mouseClick(port)
            tryCompare(port.popup, "opened", true)
            snap("parameters-baud-port-list")
            keyClick(Qt.Key_Escape)
        }
    }
}
