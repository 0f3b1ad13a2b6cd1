import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The scale set-up dialog: serial port, calibration wizard and device
// parameters in one scrolling column. Created once by the home page; closing
// only hides it, so the wizard's stage and the port choices last the run.
Dialog {
    id: root

    required property SerialPortManager serialPort
    property int calibrationStage: 0
    readonly property int paramLabelWidth: 92
    readonly property int paramFieldWidth: 240

    signal backRequested()

    function iconChar(code) {
        return String.fromCodePoint(code)
    }

    function onParamChanged(key, value) {
    }

    width: parent ? Math.min(980, parent.width - 60) : 980
    height: parent ? Math.min(720, parent.height - 30) : 720
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    title: ""
    Material.theme: Material.Light
    Material.accent: Qt.rgba(0.23, 0.51, 0.96, 1)

    // From the start of the opening: the form takes taps while the dialog is
    // still opening, and must already show its start values and hold its
    // switches for the read-back.
    onAboutToShow: scaleParameters.ensurePreferences()

    IconFont {
        id: iconFont
    }

    contentItem: Rectangle {
        color: "white"

        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 0
            anchors.bottomMargin: -4
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                spacing: 0

                Item {
                    Layout.fillWidth: true
                }

                ToolButton {
                    id: closeButton
                    objectName: "closeButton"
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    hoverEnabled: true
                    Accessible.name: qsTr("关闭")
                    contentItem: Text {
                        // The close mark (IconsDef.Type.Cancel) once the icon font is ready.
                        text: iconFont.ready ? root.iconChar(0xE711) : "×"
                        font.family: iconFont.ready ? iconFont.family : Qt.application.font.family
                        font.pixelSize: 20
                        font.bold: true
                        color: root.Material.foreground
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: {
                        root.backRequested()
                        root.close()
                    }
                }
            }

            Flickable {
                id: scrollArea
                objectName: "scrollArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: panels.implicitHeight
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                // Only vertical: nothing may move the content sideways.
                onContentXChanged: if (contentX !== 0) contentX = 0

                ColumnLayout {
                    id: panels
                    width: scrollArea.width
                    spacing: 10

                    SerialPort {
                        id: serialPortPanel
                        objectName: "serialPortPanel"
                        Layout.fillWidth: true
                        serialPort: root.serialPort
                    }

                    Calibration {
                        id: calibration
                        objectName: "calibration"
                        Layout.fillWidth: true
                        serialPort: root.serialPort
                        stage: root.calibrationStage
                        onStageChangeRequested: newStage => root.calibrationStage = newStage
                    }

                    ScaleParameters {
                        id: scaleParameters
                        objectName: "scaleParameters"
                        Layout.fillWidth: true
                        Layout.fillHeight: false
                        serialPort: root.serialPort
                        labelWidth: root.paramLabelWidth
                        fieldWidth: root.paramFieldWidth
                        onParamChanged: (key, value) => root.onParamChanged(key, value)
                    }
                }
            }
        }
    }
}
