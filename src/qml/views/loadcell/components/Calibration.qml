import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The three-step calibration of the load cell: zero point (AT+ZCAL), span
// with a standard weight (AT+WCAL=grams) and an acknowledgement. Steps 1 and
// 2 end when the device's completion text arrives in the receive window. The
// stage is held by the host, which feeds every requested stage straight back.
ColumnLayout {
    id: root

    required property int stage
    required property SerialPortManager serialPort
    property string lineEnding: WeighProtocol.LineEnding.CR

    readonly property int dialogWidth: 420
    readonly property int dialogHeight: 220
    readonly property int warningCountdownSeconds: 30

    readonly property string _zcalInProgressDeviceText: "Calibrating in progress, please keep the platform clear."
    readonly property string _zcalCompletedDeviceText: "Completed, please proceed to the next step."
    readonly property string _wcalInProgressDeviceText: "Calibrating in progress"
    readonly property string _wcalCompletedDeviceText: "Calibration Complete"

    property bool _zcalIssued: false
    property bool _zcalInProgress: false
    property bool _zcalDone: false
    property bool _weightPlacedConfirmed: false
    property bool _wcalIssued: false
    property bool _wcalInProgress: false
    property bool _wcalDone: false
    property real _wcalExpectedKg: 0
    property int _warningCountdownRemaining: 0

    readonly property var _progress: ({
        zcalInProgress: _zcalInProgress, zcalDone: _zcalDone,
        weightPlacedConfirmed: _weightPlacedConfirmed, wcalIssued: _wcalIssued,
        wcalInProgress: _wcalInProgress, wcalDone: _wcalDone, wcalExpectedKg: _wcalExpectedKg
    })

    signal stageChangeRequested(int newStage)

    spacing: 10

    function _containsNormalized(haystack, needle) { return CalibrationRules.containsNormalized(haystack, needle) }
    function _extractExpectedWeightKg(text) { return CalibrationRules.extractExpectedWeightKg(text) }
    function _statusText() { return CalibrationRules.statusText(stage, _progress) }
    function _setStage(newStage) { stageChangeRequested(newStage) }
    function _sendCommand(command) { return ScaleLink.send(serialPort, command) }

    function _resetStep2State() {
        _weightPlacedConfirmed = false
        _wcalIssued = false
        _wcalInProgress = false
        _wcalDone = false
        _wcalExpectedKg = 0
    }

    // A step begins only once its command is on the wire: with the port
    // closed, or a write that failed, the wizard would otherwise wait for
    // ever for a device answer.
    function _reportUnsent() {
        notConnectedMessage.notify(ScaleLink.isOpen(serialPort) ? qsTr("发送失败") : qsTr("串口未连接"), "warning")
    }

    // Empties the receive window, so that texts of an earlier command cannot
    // pass for the answer to this one, and sends `command`; false, with the
    // operator told why, when it did not go out.
    function _sendFresh(command) {
        if (!ScaleLink.isOpen(serialPort)) {
            _reportUnsent()
            return false
        }
        serialPort.clearReceivedData()
        if (!_sendCommand(command)) {
            _reportUnsent()
            return false
        }
        return true
    }

    function _openStartCalibrationWarning() {
        startCalibrationWarningDialog.open()
    }

    function _beginZcalStep1() {
        if (!_sendFresh(WeighProtocol.zcal(lineEnding)))
            return
        _resetStep2State()
        _zcalIssued = true
        _zcalInProgress = false
        _zcalDone = false
        _setStage(1)
    }

    function _sendCalibrationWeight(grams) {
        if (isNaN(grams) || !_sendFresh(WeighProtocol.wcalSet(grams, lineEnding)))
            return
        _wcalIssued = true
        _wcalInProgress = false
        _wcalDone = false
        _wcalExpectedKg = 0
    }

    function _processRx() {
        if (!serialPort)
            return
        const text = serialPort.receivedData
        if (!text)
            return
        if (_zcalIssued && !_zcalDone) {
            if (!_zcalInProgress && _containsNormalized(text, _zcalInProgressDeviceText))
                _zcalInProgress = true
            if (_containsNormalized(text, _zcalCompletedDeviceText)) {
                _zcalDone = true
                _zcalInProgress = false
                _setStage(2)
            }
        } else if (_wcalIssued && !_wcalDone) {
            const expectedKg = _extractExpectedWeightKg(text)
            if (expectedKg > 0)
                _wcalExpectedKg = expectedKg
            if (!_wcalInProgress && _containsNormalized(text, _wcalInProgressDeviceText))
                _wcalInProgress = true
            if (_containsNormalized(text, _wcalCompletedDeviceText)) {
                _wcalDone = true
                _wcalInProgress = false
                _setStage(3)
            }
        }
    }

    function _requestNextStage() {
        switch (stage) {
        case 0:
        case 4:
            _openStartCalibrationWarning()
            break
        case 2:
            if (!_weightPlacedConfirmed)
                weightPlaceDialog.open()
            else if (!_wcalIssued)
                weightInputDialog.open()
            break
        case 3:
            _setStage(4)
            break
        }
    }

    Connections {
        target: root.serialPort
        function onReceivedDataChanged() { root._processRx() }
    }

    Message {
        id: notConnectedMessage
        objectName: "notConnectedMessage"
    }

    Timer {
        id: warningCountdownTimer
        objectName: "warningCountdownTimer"
        interval: 1000
        repeat: true
        onTriggered: {
            if (root._warningCountdownRemaining > 0)
                root._warningCountdownRemaining -= 1
            if (root._warningCountdownRemaining <= 0)
                stop()
        }
    }

    Label {
        text: qsTr("校准")
        font.pixelSize: 14
        font.bold: true
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 196
        radius: 12
        color: Qt.rgba(1.0, 0.62, 0.20, 0.10)

        CalibrationSteps {
            id: stepIndicator
            anchors.top: parent.top
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            stage: root.stage
        }

        Text {
            id: statusLine
            objectName: "calibrationStatusText"
            anchors.top: stepIndicator.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            horizontalAlignment: Text.AlignHCenter
            text: root._statusText()
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Qt.rgba(0, 0, 0, 0.55)
            elide: Text.ElideRight
        }

        SetupButton {
            id: calibrationActionButton
            objectName: "calibrationActionButton"
            anchors.top: statusLine.bottom
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            width: 180
            height: 40
            cornerRadius: 10
            text: CalibrationRules.actionLabel(root.stage)
            enabled: CalibrationRules.actionEnabled(root.stage, root._progress)
            fillColor: enabled ? Qt.rgba(0.23, 0.51, 0.96, 0.85) : Qt.rgba(0, 0, 0, 0.12)
            textColor: enabled ? "white" : Qt.rgba(0, 0, 0, 0.45)
            onClicked: root._requestNextStage()
        }
    }

    CalibrationWarningDialog {
        id: startCalibrationWarningDialog
        objectName: "startCalibrationWarningDialog"
        remainingSeconds: root._warningCountdownRemaining
        // Counted from the tap that opens the warning: its continue button
        // takes taps while the warning is still opening.
        onAboutToShow: {
            root._warningCountdownRemaining = root.warningCountdownSeconds
            warningCountdownTimer.restart()
        }
        onAboutToHide: warningCountdownTimer.stop()
        onContinueRequested: zcalConfirmDialog.open()
    }

    CalibrationDialog {
        id: zcalConfirmDialog
        objectName: "zcalConfirmDialog"
        title: qsTr("提示")

        ColumnLayout {
            anchors.fill: parent

            Label {
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: qsTr("请先清空台面，在执行校准零点")
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 12

                CalibrationDialogButton {
                    objectName: "zcalCancelButton"
                    confirm: false
                    text: qsTr("取消")
                    Layout.preferredHeight: 34
                    onClicked: zcalConfirmDialog.close()
                }

                CalibrationDialogButton {
                    objectName: "zcalConfirmButton"
                    text: qsTr("确定")
                    Layout.preferredHeight: 34
                    onClicked: zcalConfirmDialog.confirm(root._beginZcalStep1)
                }
            }
        }
    }

    CalibrationDialog {
        id: weightPlaceDialog
        objectName: "weightPlaceDialog"
        title: qsTr("提示")

        ColumnLayout {
            anchors.fill: parent

            Label {
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: qsTr("请放置砝码")
                font.pixelSize: 14
            }

            CalibrationDialogButton {
                objectName: "weightPlaceConfirmButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 34
                text: qsTr("确定")
                onClicked: weightPlaceDialog.confirm(() => root._weightPlacedConfirmed = true)
            }
        }
    }

    CalibrationWeightDialog {
        id: weightInputDialog
        objectName: "weightInputDialog"
        onWeightConfirmed: grams => root._sendCalibrationWeight(grams)
    }
}
