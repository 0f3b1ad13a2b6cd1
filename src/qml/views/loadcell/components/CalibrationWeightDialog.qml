import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The standard weight in kilograms. "确定" is enabled only for an entry that
// gives the device a whole number of grams from 1 up: AT+WCAL=0 is never sent.
// The field keeps its text from one opening to the next. "确定" closes the
// dialog before the weight is announced.
CalibrationDialog {
    id: dialog

    readonly property real grams: CalibrationRules.gramsForEntry(weightKgField.text)

    signal weightConfirmed(real grams)

    title: qsTr("提示")
    // Typing goes into the field from the tap that opens the dialog on.
    onAboutToShow: weightKgField.focus = true

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Label {
            text: qsTr("请输入砝码重量")
            font.pixelSize: 14
        }

        TextField {
            id: weightKgField
            objectName: "weightKgField"
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            topPadding: 6
            bottomPadding: 6
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: 13
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            rightPadding: kgSuffix.width + 16

            Text {
                id: kgSuffix
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "kg"
                color: Qt.rgba(0, 0, 0, 0.45)
                font.pixelSize: 13
            }
        }

        Item {
            Layout.fillHeight: true
        }

        CalibrationDialogButton {
            objectName: "weightInputConfirmButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 34
            text: qsTr("确定")
            enabled: !isNaN(dialog.grams)
            onClicked: dialog.confirm(() => dialog.weightConfirmed(dialog.grams))
        }
    }
}
