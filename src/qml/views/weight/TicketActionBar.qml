import QtQuick
import QtQuick.Controls.Material
import Tarvos

// "称重", "累加" and "打印" under the ticket's rows, shown while it has a row.
Item {
    id: bar

    required property var ticket
    readonly property bool _hasSelection: ticket.selectedId >= 0

    visible: ticket.productModel.count > 0
    implicitHeight: visible ? 48 : 0

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: bar.ticket.actionButtonSpacing

        FilledButton {
            objectName: "weighButton"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            cornerRadius: height / 2
            text: qsTr("称重")
            enabled: bar._hasSelection
            fill: enabled ? "#dbeafe" : "#eef2f7"
            borderWidth: 1
            borderColor: enabled ? "#bfdbfe" : "#d7dde6"
            textColor: enabled ? "#1e3a8a" : "#8a94a6"
            pressedFactor: 1.0
            onClicked: bar.ticket.weighSelected(bar.ticket.selectedId)
        }

        FilledButton {
            objectName: "accumulateButton"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            cornerRadius: height / 2
            text: qsTr("累加")
            enabled: bar._hasSelection
            fill: enabled ? "#dcfce7" : "#eef2f7"
            borderWidth: 1
            borderColor: enabled ? "#bbf7d0" : "#d7dde6"
            textColor: enabled ? "#14532d" : "#8a94a6"
            pressedFactor: 1.0
            onClicked: bar.ticket.accumulateSelected(bar.ticket.selectedId)
        }

        FilledButton {
            objectName: "printButton"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            cornerRadius: height / 2
            text: qsTr("打印")
            fill: Material.primary
            pressedFactor: 1.0
            onClicked: bar.ticket.printSelected()
        }
    }
}
