import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The risk warning before a calibration: its continue button stays disabled
// until `remainingSeconds` has counted down to 0, and closes the warning.
CalibrationDialog {
    id: dialog

    property int remainingSeconds: 0

    signal continueRequested()

    title: qsTr("高风险操作确认")
    height: 310

    background: Rectangle {
        color: "white"
        radius: 12
        border.width: 1
        border.color: Qt.rgba(0.82, 0.18, 0.16, 0.35)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            radius: 8
            color: Qt.rgba(0.82, 0.18, 0.16, 0.10)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10

                Rectangle {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    radius: 12
                    color: Qt.rgba(0.82, 0.18, 0.16, 1)

                    Text {
                        anchors.centerIn: parent
                        text: "!"
                        color: "white"
                        font.bold: true
                        font.pixelSize: 15
                    }
                }

                Text {
                    Layout.fillWidth: true
                    text: qsTr("校准将直接影响称重精度")
                    color: "#8b1a14"
                    font.bold: true
                    font.pixelSize: 15
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("请确保已准备标准校准砝码，并在厂家指导下操作。")
            color: "#1f1f1f"
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("若在不具备校准条件时继续执行，后续称重结果可能产生偏差，系统将无法保证精度。")
            color: Qt.rgba(0, 0, 0, 0.6)
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("请确认你已理解上述风险后再继续。")
            color: Qt.rgba(0.82, 0.18, 0.16, 1)
            font.pixelSize: 13
            font.bold: true
            wrapMode: Text.Wrap
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16

            CalibrationDialogButton {
                objectName: "warningCancelButton"
                confirm: false
                text: qsTr("取消")
                Layout.preferredWidth: 96
                Layout.preferredHeight: 44
                onClicked: dialog.close()
            }

            SetupButton {
                objectName: "warningContinueButton"
                Layout.preferredWidth: 136
                Layout.preferredHeight: 44
                enabled: dialog.remainingSeconds <= 0
                text: enabled ? qsTr("继续确认") : qsTr("继续确认 (%1s)").arg(dialog.remainingSeconds)
                fillColor: enabled ? Qt.rgba(0.82, 0.18, 0.16, 1) : Qt.rgba(0.82, 0.18, 0.16, 0.12)
                borderColor: enabled ? "transparent" : Qt.rgba(0.82, 0.18, 0.16, 0.35)
                textColor: enabled ? "white" : Qt.rgba(0.82, 0.18, 0.16, 0.55)
                onClicked: dialog.confirm(dialog.continueRequested)
            }
        }
    }
}
