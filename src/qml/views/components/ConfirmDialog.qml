import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Asks the operator to confirm an action that cannot be undone. `confirmed`
// or `cancelled` comes before `closed`; Escape and a press outside close the
// dialog with neither. Each opening is answered once: the buttons still take
// taps while the dialog fades out, and a second tap must not act again.
Dialog {
    id: dialog

    signal confirmed()
    signal cancelled()

    property string message: qsTr("确定要执行此操作吗？")
    property string confirmText: qsTr("确定")
    property string cancelText: qsTr("取消")

    // Emits the answer and closes, once per opening.
    function _answer(answerSignal) {
        if (closingState.closing)
            return
        answerSignal()
        close()
    }

    PopupClosingState {
        id: closingState
        popup: dialog
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 12
        color: dialog.Material.background
    }

    Item {
        id: body
        objectName: "body"
        implicitWidth: 320
        implicitHeight: Math.max(120, question.implicitHeight + 40)

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            Text {
                id: question
                objectName: "question"
                width: parent.width
                text: dialog.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                color: dialog.Material.foreground
            }
        }
    }

    component PillButton: AbstractButton {
        id: pill
        property color fillColor
        property color borderColor: "transparent"
        property color textColor
        width: 80
        height: 32
        padding: 0
        background: Rectangle {
            radius: 16
            color: pill.fillColor
            border.width: pill.borderColor.a > 0 ? 1 : 0
            border.color: pill.borderColor
        }
        contentItem: Text {
            padding: 4
            text: pill.text
            textFormat: Text.PlainText
            color: pill.textColor
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    footer: Item {
        implicitWidth: body.implicitWidth
        implicitHeight: 56

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 20
            anchors.bottomMargin: 20
            spacing: 12

            PillButton {
                objectName: "cancelButton"
                text: dialog.cancelText
                fillColor: "#f5f5f5"
                borderColor: Qt.rgba(0, 0, 0, 0.08)
                textColor: dialog.Material.foreground
                onClicked: dialog._answer(dialog.cancelled)
            }
            PillButton {
                objectName: "confirmButton"
                text: dialog.confirmText
                fillColor: dialog.Material.primary
                textColor: "white"
                onClicked: dialog._answer(dialog.confirmed)
            }
        }
    }
}
