import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The device parameter form: every operator change is sent to the scale at
// once as its AT command; each showing resets the form and reads the
// parameters back from the device, one query at a time.
ColumnLayout {
    id: root

    required property SerialPortManager serialPort
    required property int labelWidth
    required property int fieldWidth
    property string lineEnding: WeighProtocol.LineEnding.CR

    property bool _suppressUserHandlers: false
    property int _baudRateUsart1: ParameterRules.defaultBaudRate
    property int _baudRateUsart2: ParameterRules.defaultBaudRate
    readonly property var _baudPortNames: ["USART1", "USART2"]
    readonly property var _baudRates: ParameterRules.baudRates

    readonly property alias _bootstrapRunning: readback.running
    readonly property alias _bootstrapQueue: readback.queue
    readonly property alias _bootstrapExpect: readback.expect
    property alias _bootstrapTimeoutMs: readback.timeoutMs

    signal paramChanged(string key, var value)

    spacing: 10

    function ensurePreferences() {
        loadPreferences()
        _bootstrapFromDevice()
    }

    function loadPreferences() {
        _suppressUserHandlers = true
        decimalPlacesComboBox.currentIndex = 1
        fullScaleField.text = ""
        filterStrengthComboBox.currentIndex = 0
        sampleRateComboBox.currentIndex = 0
        uploadRateComboBox.currentIndex = 1
        outputFormatComboBox.currentIndex = 0
        divisionValueComboBox.currentIndex = 1
        unitComboBox.currentIndex = _storedUnitIndex()
        zeroTrackingComboBox.currentIndex = 0
        powerOnZeroSwitch.checked = false
        autoUploadSwitch.checked = false
        baudPortComboBox.currentIndex = 0
        _baudRateUsart1 = ParameterRules.defaultBaudRate
        _baudRateUsart2 = ParameterRules.defaultBaudRate
        _syncBaudRateCombo()
        if (!_bootstrapRunning)
            _suppressUserHandlers = false
    }

    function _storedUnitIndex() {
        if (!SettingsStore.contains(Def.weightUnit))
            return 0
        return SettingValues.weightUnitIndex(SettingsStore.value(Def.weightUnit, 0))
    }

    function _sendCommand(cmd) {
        return ScaleLink.send(serialPort, cmd)
    }

    function _commandFor(key, value, portNumber) {
        switch (key) {
        case "decimalPlaces": return WeighProtocol.decSet(value, lineEnding)
        case "fullScaleKg": return WeighProtocol.capaSet(ParameterRules.fullScaleKg(value), lineEnding)
        case "filterStrength": return WeighProtocol.filterSet(value, lineEnding)
        case "sampleRate": return WeighProtocol.samplertSet(value, lineEnding)
        case "uploadRate": return WeighProtocol.reportrtSet(ParameterRules.uploadRates[value], lineEnding)
        case "outputFormat": return WeighProtocol.printxSet(value, lineEnding)
        case "divisionValue": return WeighProtocol.divSet(value, lineEnding)
        case "unit": return WeighProtocol.unitSet(value, lineEnding)
        case "zeroTracking": return WeighProtocol.ztrackSet(value, lineEnding)
        case "powerOnZero": return WeighProtocol.opencSet(value, lineEnding)
        case "autoUpload": return WeighProtocol.autoSet(value, lineEnding)
        case "baudRate": return _buildBaudSetCommand(portNumber, value)
        }
        return ""
    }

    function _applyParamChange(key, value, options) {
        const fromDevice = !!(options && options.fromDevice)
        const portNumber = options && options.portNumber === 2 ? 2 : 1
        if (key === "unit")
            SettingsStore.setValue(Def.weightUnit, value)
        if (key === "baudRate") {
            const rate = parseInt(value, 10)
            if (!isNaN(rate)) {
                if (portNumber === 2)
                    _baudRateUsart2 = rate
                else
                    _baudRateUsart1 = rate
            }
        }
        paramChanged(key, value)
        // A value read from the device is never sent back to it.
        if (fromDevice)
            return
        _sendCommand(_commandFor(key, value, portNumber))
    }

    function _baudPortNumberFromIndex(index) { return index === 1 ? 2 : 1 }
    function _baudRateForPort(portNumber) { return portNumber === 2 ? _baudRateUsart2 : _baudRateUsart1 }

    function _syncBaudRateCombo() {
        const rate = _baudRateForPort(_baudPortNumberFromIndex(baudPortComboBox.currentIndex))
        const index = _baudRates.indexOf(rate)
        baudRateComboBox.currentIndex = index >= 0 ? index : _baudRates.indexOf(ParameterRules.defaultBaudRate)
    }

    function _buildBaudSetCommand(portNumber, baudValue) {
        const usart1 = portNumber === 1 ? baudValue : _baudRateUsart1
        const usart2 = portNumber === 2 ? baudValue : _baudRateUsart2
        return WeighProtocol.baudSet(usart1, usart2, lineEnding)
    }

    // Operator actions.

    function _chooseUnit(index) {
        // Without a connection the device keeps its unit: storing the choice
        // would make the weight display lie about the numbers it shows.
        if (!ScaleLink.isOpen(serialPort)) {
            unitComboBox.currentIndex = _storedUnitIndex()
            return
        }
        _applyParamChange("unit", index)
    }

    function _finishFullScaleEdit() {
        // "AT+CAPA=0" would leave the device without a weighing range.
        if (isNaN(ParameterRules.fullScaleKg(fullScaleField.text)))
            return
        _applyParamChange("fullScaleKg", fullScaleField.text)
    }

    function _toggleSwitch(key, checked) {
        if (_suppressUserHandlers)
            return
        _applyParamChange(key, checked)
    }

    function _chooseBaudRate(index) {
        const rate = parseInt(baudRateComboBox.textAt(index), 10)
        if (isNaN(rate))
            return
        const portNumber = baudPortComboBox.currentText === "USART2" ? 2 : 1
        _applyParamChange("baudRate", rate, { portNumber: portNumber })
    }

    // The read-back.

    function _bootstrapFromDevice() {
        if (!readback.running && ScaleLink.isOpen(serialPort))
            _suppressUserHandlers = true
        readback.start()
    }

    function _bootstrapFinish() {
        // Automatic upload was switched off for the queries only: without it
        // the weighing screen would freeze on its last weight.
        if (_sendCommand(WeighProtocol.autoSet(true, lineEnding)))
            autoUploadSwitch.checked = true
        _suppressUserHandlers = false
    }

    function _fieldControl(param) {
        switch (param) {
        case "unit": return unitComboBox
        case "decimalPlaces": return decimalPlacesComboBox
        case "fullScaleKg": return fullScaleField
        case "filterStrength": return filterStrengthComboBox
        case "sampleRate": return sampleRateComboBox
        case "uploadRate": return uploadRateComboBox
        case "outputFormat": return outputFormatComboBox
        case "divisionValue": return divisionValueComboBox
        case "zeroTracking": return zeroTrackingComboBox
        case "powerOnZero": return powerOnZeroSwitch
        }
        return null
    }

    function _applyDeviceEcho(echoKey, echoValue) {
        const echo = ParameterRules.deviceEcho(echoKey, echoValue)
        if (!echo)
            return
        if (echo.param === "baudRate") {
            _applyParamChange("baudRate", echo.baud.usart1, { fromDevice: true, portNumber: 1 })
            _applyParamChange("baudRate", echo.baud.usart2, { fromDevice: true, portNumber: 2 })
            _syncBaudRateCombo()
            return
        }
        const control = _fieldControl(echo.param)
        if (echo.index !== undefined)
            control.currentIndex = echo.index
        else if (echo.text !== undefined)
            control.text = echo.text
        else
            control.checked = echo.checked
        _applyParamChange(echo.param, echo.value, { fromDevice: true })
    }

    Component.onCompleted: loadPreferences()

    Connections {
        target: root.serialPort
        function onConnectionChanged() {
            if (root.visible && root.serialPort.isConnected)
                root.ensurePreferences()
        }
    }

    // A reset while it runs makes it ask again after the current step, so
    // that no field keeps a start value as if the device had answered it.
    ParameterReadback {
        id: readback
        serialPort: root.serialPort
        lineEnding: root.lineEnding
        onAnswered: (key, value) => root._applyDeviceEcho(key, value)
        onFinished: root._bootstrapFinish()
    }

    Label {
        text: qsTr("参数配置")
        font.pixelSize: 14
        font.bold: true
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(leftColumn.implicitHeight, rightColumn.implicitHeight) + 28
        radius: 12
        color: Qt.rgba(0.20, 0.80, 0.55, 0.12)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.55)
        clip: true

        ColumnLayout {
            id: leftColumn
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.leftMargin: 20
            anchors.topMargin: 14
            width: root.labelWidth + 10 + root.fieldWidth
            spacing: 10

            ParameterRow {
                label: qsTr("小数点位数")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: decimalPlacesComboBox
                    objectName: "decimalPlacesComboBox"
                    fieldWidth: root.fieldWidth
                    model: ["1位", "2位", "3位"]
                    onActivated: index => root._applyParamChange("decimalPlaces", ParameterRules.decimalPlaces[index])
                }
            }

            ParameterRow {
                label: qsTr("满量程")
                labelWidth: root.labelWidth
                TextField {
                    id: fullScaleField
                    objectName: "fullScaleField"
                    implicitWidth: root.fieldWidth
                    implicitHeight: 34
                    topPadding: 6
                    bottomPadding: 6
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: 13
                    placeholderText: qsTr("量程单位是Kg")
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onEditingFinished: root._finishFullScaleEdit()
                }
            }

            ParameterRow {
                label: qsTr("滤波算法")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: filterStrengthComboBox
                    objectName: "filterStrengthComboBox"
                    fieldWidth: root.fieldWidth
                    model: ["自动", "静态", "活体", "测试"]
                    onActivated: index => root._applyParamChange("filterStrength", index)
                }
            }

            ParameterRow {
                label: qsTr("采样速率")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: sampleRateComboBox
                    objectName: "sampleRateComboBox"
                    fieldWidth: root.fieldWidth
                    model: ["低", "高"]
                    onActivated: index => root._applyParamChange("sampleRate", index)
                }
            }

            ParameterRow {
                label: qsTr("上传速率")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: uploadRateComboBox
                    objectName: "uploadRateComboBox"
                    fieldWidth: root.fieldWidth
                    model: ["5次/s", "10次/s", "20次/s", "30次/s"]
                    onActivated: index => root._applyParamChange("uploadRate", index)
                }
            }

            ParameterRow {
                label: qsTr("输出格式")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: outputFormatComboBox
                    objectName: "outputFormatComboBox"
                    fieldWidth: root.fieldWidth
                    model: ["原生", "SG+ASCII", "ASCII", "顶尖"]
                    onActivated: index => root._applyParamChange("outputFormat", ParameterRules.outputFormats[index])
                }
            }
        }

        ColumnLayout {
            id: rightColumn
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: 20
            anchors.topMargin: 14
            width: root.labelWidth + 10 + root.fieldWidth
            spacing: 10

            ParameterRow {
                label: qsTr("分度值")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: divisionValueComboBox
                    objectName: "divisionValueComboBox"
                    fieldWidth: root.fieldWidth
                    model: ParameterRules.divisions.map(String)
                    onActivated: index => root._applyParamChange("divisionValue", ParameterRules.divisions[index])
                }
            }

            ParameterRow {
                label: qsTr("计量单位")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: unitComboBox
                    objectName: "unitComboBox"
                    fieldWidth: root.fieldWidth
                    model: ["公斤", "斤"]
                    onActivated: index => root._chooseUnit(index)
                }
            }

            ParameterRow {
                label: qsTr("零点跟踪")
                labelWidth: root.labelWidth
                SetupComboBox {
                    id: zeroTrackingComboBox
                    objectName: "zeroTrackingComboBox"
                    fieldWidth: root.fieldWidth
                    model: ParameterRules.zeroTracking.map(range => range + "e")
                    onActivated: index => root._applyParamChange("zeroTracking", ParameterRules.zeroTracking[index])
                }
            }

            ParameterRow {
                label: qsTr("开机置零")
                labelWidth: root.labelWidth
                Item {
                    implicitWidth: root.fieldWidth
                    implicitHeight: 34
                    MiniSwitch {
                        id: powerOnZeroSwitch
                        objectName: "powerOnZeroSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        accentColor: root.Material.accent
                        onToggled: root._toggleSwitch("powerOnZero", checked)
                    }
                }
            }

            ParameterRow {
                label: qsTr("自动上传")
                labelWidth: root.labelWidth
                Item {
                    implicitWidth: root.fieldWidth
                    implicitHeight: 34
                    MiniSwitch {
                        id: autoUploadSwitch
                        objectName: "autoUploadSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        accentColor: root.Material.accent
                        onToggled: root._toggleSwitch("autoUpload", checked)
                    }
                }
            }

            ParameterRow {
                label: qsTr("波特率")
                labelWidth: root.labelWidth
                RowLayout {
                    spacing: 8
                    SetupComboBox {
                        id: baudPortComboBox
                        objectName: "baudPortComboBox"
                        fieldWidth: Math.max(96, (root.fieldWidth - 8) / 2)
                        model: root._baudPortNames
                        onActivated: index => {
                            root._applyParamChange("baudPortIndex", index)
                            root._syncBaudRateCombo()
                        }
                    }
                    SetupComboBox {
                        id: baudRateComboBox
                        objectName: "baudRateComboBox"
                        fieldWidth: root.fieldWidth - 8 - baudPortComboBox.fieldWidth
                        model: root._baudRates.map(String)
                        onActivated: index => root._chooseBaudRate(index)
                    }
                }
            }
        }
    }
}
