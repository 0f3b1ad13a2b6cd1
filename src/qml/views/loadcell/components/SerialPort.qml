import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The serial port panel: the scale's port and baud rate, stored before each
// connect so that the home page opens the same port at the next start.
ColumnLayout {
    id: root

    required property SerialPortManager serialPort

    property string preferredPortName: ""
    property int preferredBaudRate: 9600

    readonly property bool _connected: serialPort !== null && serialPort.isConnected
    readonly property color _accent: Qt.rgba(0.23, 0.51, 0.96, 1)

    spacing: 10

    // The stored port and rate, read once: the panel keeps the operator's
    // choices for the whole run.
    function loadSerialPreferences() {
        preferredPortName = String(SettingsStore.value(Def.serialPortName, ""))
        const rate = parseInt(SettingsStore.value(Def.serialBaudRate, "115200"))
        preferredBaudRate = isNaN(rate) ? 9600 : rate
        const baudIndex = baudRateComboBox.find(String(preferredBaudRate))
        baudRateComboBox.currentIndex = baudIndex >= 0 ? baudIndex : 3
        const portIndex = preferredPortName === "" ? -1 : portComboBox.find(preferredPortName)
        if (portIndex >= 0)
            portComboBox.currentIndex = portIndex
    }

    function _followPortList() {
        if (portComboBox.count === 0)
            return
        const preferred = preferredPortName === "" ? -1 : portComboBox.find(preferredPortName)
        if (preferred >= 0)
            portComboBox.currentIndex = preferred
        else if (portComboBox.currentIndex < 0)
            portComboBox.currentIndex = 0
    }

    function _toggleConnection() {
        if (_connected) {
            serialPort.disconnectSerialPort()
            return
        }
        const portName = portComboBox.currentText
        if (!serialPort || portName === "")
            return
        const rate = parseInt(baudRateComboBox.currentText)
        SettingsStore.setValue(Def.serialPortName, portName)
        SettingsStore.setValue(Def.serialBaudRate, rate)
        preferredPortName = portName
        preferredBaudRate = rate
        // What the panel shows follows isConnected alone: the result is not needed.
        serialPort.connectSerialPort(portName, rate, 8, 0, 1, 0)
    }

    Component.onCompleted: loadSerialPreferences()

    Label {
        text: qsTr("串口配置")
        font.pixelSize: 14
        font.bold: true
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 68
        radius: 12
        color: Qt.rgba(0.25, 0.55, 1.0, 0.10)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.44)

        RowLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10

            RowLayout {
                spacing: 10

                Label {
                    text: qsTr("端口")
                    font.pixelSize: 12
                    font.bold: true
                    Layout.preferredWidth: 40
                    Layout.alignment: Qt.AlignVCenter
                }

                SetupComboBox {
                    id: portComboBox
                    objectName: "portComboBox"
                    fieldWidth: 260
                    Material.accent: root._accent
                    model: root.serialPort ? root.serialPort.portList : []
                    enabled: !root._connected
                    onModelChanged: root._followPortList()
                    onActivated: index => {
                        const name = textAt(index)
                        if (name !== "")
                            root.preferredPortName = name
                    }
                }

                SetupButton {
                    id: refreshButton
                    objectName: "refreshButton"
                    text: qsTr("刷新")
                    Layout.preferredWidth: 104
                    Layout.preferredHeight: 36
                    enabled: !root._connected
                    fontPixelSize: 13
                    fillColor: Qt.rgba(0.23, 0.51, 0.96, pressed ? 0.95 : hovered ? 0.85 : 0.75)
                    onClicked: root.serialPort.refreshPorts()
                }
            }

            Item {
                Layout.preferredWidth: 40
            }

            RowLayout {
                spacing: 10

                Label {
                    text: qsTr("波特率")
                    font.pixelSize: 12
                    font.bold: true
                    Layout.preferredWidth: 52
                    Layout.alignment: Qt.AlignVCenter
                }

                SetupComboBox {
                    id: baudRateComboBox
                    objectName: "baudRateComboBox"
                    fieldWidth: 170
                    Material.accent: root._accent
                    model: ["9600", "19200", "38400", "57600", "115200"]
                    currentIndex: 3
                    enabled: !root._connected
                    onActivated: index => {
                        const rate = parseInt(textAt(index))
                        if (!isNaN(rate))
                            root.preferredBaudRate = rate
                    }
                }

                SetupButton {
                    id: connectButton
                    objectName: "connectButton"
                    text: root._connected ? qsTr("断开连接") : qsTr("连接")
                    Layout.preferredWidth: 132
                    Layout.preferredHeight: 36
                    fillColor: root._connected ? "#e74c3c" : "#2ecc71"
                    onClicked: root._toggleConnection()
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }
}
