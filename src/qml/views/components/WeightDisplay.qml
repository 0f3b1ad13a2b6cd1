import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The weight card: the scale's number with its decimals, the unit chosen in
// the settings, a status badge its host labels, and the zero and tare
// commands. It shows what the scale reports and converts nothing.
Rectangle {
    id: root

    property real weightValue: 0
    // Older unit input, no longer shown; readers fall back to it only when
    // the display unit reads empty, which it never does.
    property string unitText: "公斤"
    property bool stable: true
    property string stableText: "稳定"
    property int fractionDigits: 0
    property int _unitIndex: 0
    readonly property int _displayFractionDigits: Math.max(0, fractionDigits)
    readonly property string _displayUnitText: _unitIndex === 0 ? qsTr("公斤") : qsTr("斤")
    readonly property real _displayWeight: weightValue
    readonly property string displayUnitText: _displayUnitText
    readonly property real displayWeight: _displayWeight
    property color borderColor: Material.dividerColor
    property color badgeColor: Material.accent
    property color tareButtonColor: Material.accent
    property color valueColor: Material.primary
    property int innerPadding: 15
    property color buttonColor: Material.primary
    property SerialPortManager serialPort: null
    property string lineEnding: WeighProtocol.LineEnding.CR

    signal zeroRequested()
    signal tareRequested()

    implicitHeight: 120
    Layout.margins: 10
    radius: 8
    color: Material.background
    border.width: 1
    border.color: Material.dividerColor

    function doZero() {
        return _sendAtCommand(WeighProtocol.zero(lineEnding))
    }

    function doTare() {
        return _sendAtCommand(WeighProtocol.tare(lineEnding))
    }

    function _sendAtCommand(payload) {
        if (!payload)
            return false
        if (!serialPort || !serialPort.isConnected) {
            console.warn("[Tarvos] 串口未连接，无法发送指令:", payload)
            return false
        }
        serialPort.sendData(payload, false)
        return true
    }

    // The stored unit is re-read on every announcement of its key (a removal
    // is announced too and gives 公斤); the announced value is not trusted.
    function _loadDisplayPreferences() {
        _unitIndex = SettingValues.weightUnitIndex(SettingsStore.value(Def.weightUnit, 0))
    }

    Component.onCompleted: _loadDisplayPreferences()

    Connections {
        target: SettingsStore
        function onValueChanged(key, value) {
            if (key === Def.weightUnit)
                root._loadDisplayPreferences()
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: root.innerPadding
        spacing: 8

        Item {
            Layout.preferredWidth: 72
            Layout.fillHeight: true

            Column {
                anchors.centerIn: parent
                spacing: 2

                Repeater {
                    model: ["重", "量"]
                    Text {
                        width: 72
                        text: modelData
                        horizontalAlignment: Text.AlignHCenter
                        font.bold: true
                        font.pixelSize: 22
                        color: Material.foreground
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 220
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                color: "transparent"
                border.width: 1
                border.color: root.borderColor

                Text {
                    objectName: "unitLabel"
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root._displayUnitText
                    font.bold: true
                    font.pixelSize: 13
                    color: Material.hintTextColor
                }

                Rectangle {
                    objectName: "statusBadge"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 64
                    height: 24
                    radius: 6
                    visible: root.stable
                    color: root.badgeColor

                    Text {
                        objectName: "statusBadgeText"
                        anchors.centerIn: parent
                        text: root.stableText
                        textFormat: Text.PlainText
                        color: "white"
                        font.bold: true
                        font.pixelSize: 13
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: "transparent"
                border.width: 1
                border.color: root.borderColor

                Text {
                    objectName: "weightText"
                    anchors.centerIn: parent
                    text: Number(root._displayWeight).toLocaleString(Qt.locale(), "f", root._displayFractionDigits)
                    font.bold: true
                    font.pixelSize: 52
                    color: root.valueColor
                }
            }
        }

        Item {
            Layout.preferredWidth: 134
            Layout.fillHeight: true

            Column {
                anchors.centerIn: parent
                spacing: 10

                FilledButton {
                    objectName: "zeroButton"
                    width: 124
                    height: 54
                    text: qsTr("置零")
                    fill: root.buttonColor
                    pressedFactor: 1.2
                    pixelSize: 18
                    onClicked: {
                        root.doZero()
                        root.zeroRequested()
                    }
                }

                FilledButton {
                    objectName: "tareButton"
                    width: 124
                    height: 54
                    text: qsTr("去皮")
                    fill: root.tareButtonColor
                    pressedFactor: 1.07
                    pixelSize: 18
                    onClicked: {
                        root.doTare()
                        root.tareRequested()
                    }
                }
            }
        }
    }
}
