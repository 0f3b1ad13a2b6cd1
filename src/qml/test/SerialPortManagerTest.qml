import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos
import "SerialTerminalStatus.js" as SerialTerminalStatus

// A serial terminal of its own: any port, any line settings, text commands
// framed as the scale expects them or raw hexadecimal bytes.
ApplicationWindow {
    id: window
    objectName: "window"
    width: 1000
    height: 800
    visible: true
    // Button texts as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    title: "串口调试工具"

    readonly property color primaryColor: "#3498db"
    readonly property color secondaryColor: "#2ecc71"
    readonly property color accentColor: "#e74c3c"
    readonly property color backgroundColor: "#f8f9fa"
    readonly property color cardColor: "#ffffff"
    readonly property color textColor: "#2c3e50"
    readonly property color subTextColor: "#7f8c8d"
    readonly property color borderColor: "#bdc3c7"
    readonly property color successColor: "#27ae60"
    readonly property color warningColor: "#f39c12"
    readonly property color errorColor: "#e74c3c"

    readonly property string _openedAt: Qt.formatDateTime(new Date(), "yyyy-MM-dd hh:mm:ss")

    function toggleConnection() {
        if (serialPort.isConnected) {
            serialPort.disconnectSerialPort()
            return
        }
        if (portComboBox.currentText === "")
            return
        serialPort.connectSerialPort(portComboBox.currentText,
                                     parseInt(baudRateComboBox.currentText),
                                     parseInt(dataBitsComboBox.currentText),
                                     parityComboBox.parityValues[parityComboBox.currentIndex],
                                     stopBitsComboBox.stopBitsValues[stopBitsComboBox.currentIndex],
                                     flowControlComboBox.flowControlValues[flowControlComboBox.currentIndex])
    }

    function send() {
        if (sendHexCheckBox.checked) {
            serialPort.sendData(sendTextArea.text, true)
            return
        }
        serialPort.sendData(WeighProtocol.encodeCommand(sendTextArea.text, WeighProtocol.LineEnding.CR), false)
    }

    function statusColor() {
        const role = SerialTerminalStatus.colorRole(serialPort.isConnected, serialPort.statusMessage)
        return role === "error" ? errorColor : role === "success" ? successColor : textColor
    }

    function _monospaceFamily() {
        const installed = Qt.fontFamilies()
        const wanted = ["Consolas", "Courier New", "DejaVu Sans Mono", "Liberation Mono"]
        for (let i = 0; i < wanted.length; ++i) {
            if (installed.indexOf(wanted[i]) >= 0)
                return wanted[i]
        }
        return "monospace"
    }

    SerialPortManager {
        id: serialPort
        objectName: "serialPort"
    }

    background: Rectangle { color: window.backgroundColor }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 15
        spacing: 12

        TerminalGroup {
            objectName: "settingsGroup"
            Layout.fillWidth: true
            cardColor: window.cardColor
            borderColor: window.borderColor

            GridLayout {
                anchors.fill: parent
                columns: 6
                rowSpacing: 8
                columnSpacing: 8

                TerminalLabel { text: "端口:"; color: window.textColor }
                TerminalComboBox {
                    id: portComboBox
                    objectName: "portComboBox"
                    Layout.fillWidth: true
                    cardColor: window.cardColor
                    borderColor: window.borderColor
                    model: serialPort.portList
                    // A changed list that holds ports while none is chosen
                    // chooses the first.
                    onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0
                    Component.onCompleted: if (currentIndex < 0 && count > 0) currentIndex = 0
                }
                TerminalLabel { text: "波特率:"; color: window.textColor }
                TerminalComboBox {
                    id: baudRateComboBox
                    objectName: "baudRateComboBox"
                    Layout.fillWidth: true
                    cardColor: window.cardColor
                    borderColor: window.borderColor
                    model: ["9600", "19200", "38400", "57600", "115200"]
                    // The scale's own rate, so a first connect has a real one.
                    currentIndex: 4
                }
                TerminalLabel { text: "数据位:"; color: window.textColor }
                TerminalComboBox {
                    id: dataBitsComboBox
                    objectName: "dataBitsComboBox"
                    Layout.fillWidth: true
                    cardColor: window.cardColor
                    borderColor: window.borderColor
                    model: ["5", "6", "7", "8"]
                    currentIndex: 3
                }

                TerminalLabel { text: "校验位:"; color: window.textColor }
                TerminalComboBox {
                    id: parityComboBox
                    objectName: "parityComboBox"
                    // The serial port's codes: none, odd, even, mark, space.
                    readonly property var parityValues: [0, 3, 2, 5, 4]
                    Layout.fillWidth: true
                    cardColor: window.cardColor
                    borderColor: window.borderColor
                    model: ["无", "奇校验", "偶校验", "标记", "空格"]
                }
                TerminalLabel { text: "停止位:"; color: window.textColor }
                TerminalComboBox {
                    id: stopBitsComboBox
                    objectName: "stopBitsComboBox"
                    // One, one and a half, two stop bits.
                    readonly property var stopBitsValues: [1, 3, 2]
                    Layout.fillWidth: true
                    cardColor: window.cardColor
                    borderColor: window.borderColor
                    model: ["1", "1.5", "2"]
                }
                TerminalLabel { text: "流控制:"; color: window.textColor }
                TerminalComboBox {
                    id: flowControlComboBox
                    objectName: "flowControlComboBox"
                    // None, hardware, software flow control.
                    readonly property var flowControlValues: [0, 1, 2]
                    Layout.fillWidth: true
                    cardColor: window.cardColor
                    borderColor: window.borderColor
                    model: ["无", "硬件", "软件"]
                }

                TerminalButton {
                    id: connectButton
                    objectName: "connectButton"
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    text: serialPort.isConnected ? "🔌 断开连接" : "🔗 连接"
                    fillColor: serialPort.isConnected ? window.accentColor : window.secondaryColor
                    onClicked: window.toggleConnection()
                }
                TerminalButton {
                    objectName: "refreshButton"
                    Layout.fillWidth: true
                    text: "🔄 刷新端口"
                    fillColor: window.primaryColor
                    onClicked: serialPort.refreshPorts()
                }
            }
        }

        TerminalGroup {
            objectName: "sendGroup"
            title: "📤 发送数据"
            Layout.fillWidth: true
            Layout.preferredHeight: 180
            cardColor: window.cardColor
            borderColor: window.borderColor
            titleColor: window.primaryColor

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    CheckBox { id: sendHexCheckBox; objectName: "sendHexCheckBox"; text: "十六进制发送" }
                    // No effect: the manager decides the display by the last send.
                    CheckBox { id: receiveHexCheckBox; objectName: "receiveHexCheckBox"; text: "十六进制显示" }
                    Item { Layout.fillWidth: true }
                    TerminalButton {
                        objectName: "clearReceiveButton"
                        text: "🧹 清空接收"
                        fillColor: window.warningColor
                        onClicked: serialPort.clearReceivedData()
                    }
                }

                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 80
                    TextArea {
                        id: sendTextArea
                        objectName: "sendTextArea"
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        placeholderText: "请输入要发送的数据..."
                        placeholderTextColor: window.subTextColor
                        color: window.textColor
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TerminalButton {
                objectName: "sendButton"
                text: "🚀 发送"
                fillColor: window.secondaryColor
                onClicked: window.send()
            }
            TerminalButton {
                objectName: "clearSendButton"
                text: "🗑️ 清空发送"
                fillColor: window.subTextColor
                onClicked: sendTextArea.text = ""
            }
            Item { Layout.fillWidth: true }
            Label {
                id: statusLabel
                objectName: "statusLabel"
                padding: 8
                font.bold: true
                textFormat: Text.PlainText
                text: "状态: " + serialPort.statusMessage
                color: window.statusColor()
                background: Rectangle {
                    color: window.backgroundColor
                    radius: 4
                    border.width: 1
                    border.color: window.borderColor
                }
            }
        }

        TerminalGroup {
            objectName: "receiveGroup"
            title: "📥 接收数据"
            Layout.fillWidth: true
            Layout.fillHeight: true
            cardColor: window.cardColor
            borderColor: window.borderColor
            titleColor: window.primaryColor

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: "#2c3e50"
                    radius: 4
                    border.width: 1
                    border.color: window.borderColor

                    ScrollView {
                        anchors.fill: parent
                        anchors.margins: 1
                        TextArea {
                            id: receiveTextArea
                            objectName: "receiveTextArea"
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            text: serialPort.receivedData
                            color: "#ecf0f1"
                            font.family: window._monospaceFamily()
                            font.pixelSize: 12
                            background: null
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        objectName: "countLabel"
                        padding: 6
                        font.bold: true
                        color: window.textColor
                        // The shown text as the manager renders it: the view's own
                        // copy turns CR LF into one line break.
                        text: "📊 接收字节数: " + serialPort.receivedData.length
                        background: Rectangle {
                            color: window.backgroundColor
                            radius: 4
                            border.width: 1
                            border.color: window.borderColor
                        }
                    }
                    Item { Layout.fillWidth: true }
                    // No effect: the view always shows the newest text.
                    CheckBox {
                        id: autoScrollCheckBox
                        objectName: "autoScrollCheckBox"
                        checked: true
                        text: "自动滚动"
                        font.bold: true
                        Material.foreground: window.textColor
                    }
                    TerminalButton {
                        objectName: "saveButton"
                        text: "💾 保存数据"
                        fillColor: window.primaryColor
                        onClicked: console.log("保存数据功能待实现")
                    }
                }
            }
        }
    }

    footer: ToolBar {
        padding: 6
        background: Rectangle { color: window.primaryColor }
        RowLayout {
            anchors.fill: parent
            Label {
                Layout.leftMargin: 8
                text: "🔧 串口调试工具 v1.0 | 就绪"
                color: "white"
                font.bold: true
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "openedAtLabel"
                Layout.rightMargin: 8
                text: window._openedAt
                color: "white"
            }
        }
    }
}
