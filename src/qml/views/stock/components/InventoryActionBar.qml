import QtQuick
import QtQuick.Controls.Material
import Tarvos

// The five buttons under the ticket's rows, shown while it has a row:
// "称重" and "累加" for the selected row, "入库" and "出库" for the batch, and
// "打印", which has nothing to print for a stock movement yet.
Item {
    id: bar

    required property var ticket
    readonly property bool _hasSelection: ticket.selectedIndex >= 0

    signal inRequested()
    signal outRequested()

    visible: ticket.detailModel.count > 0
    implicitHeight: visible ? 48 : 0

    // Fully rounded; the style's insets would shrink the fill.
    component ActionButton: FilledButton {
        cornerRadius: height / 2
        topInset: 0
        bottomInset: 0
        leftInset: 0
        rightInset: 0
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: bar.ticket.actionButtonSpacing

        ActionButton {
            id: btnWeigh
            objectName: "btnWeigh"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            text: qsTr("称重")
            enabled: bar._hasSelection
            fill: enabled ? "#dbeafe" : "#eef2f7"
            borderWidth: 1
            borderColor: enabled ? "#bfdbfe" : "#d7dde6"
            textColor: enabled ? "#1e3a8a" : "#8a94a6"
            pressedFactor: 1.0
            onClicked: bar.ticket.weighSelected()
        }

        ActionButton {
            id: btnAccumulate
            objectName: "btnAccumulate"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            text: qsTr("累加")
            enabled: bar._hasSelection
            fill: enabled ? "#dcfce7" : "#eef2f7"
            borderWidth: 1
            borderColor: enabled ? "#bbf7d0" : "#d7dde6"
            textColor: enabled ? "#14532d" : "#8a94a6"
            pressedFactor: 1.0
            onClicked: bar.ticket.accumulateSelected()
        }

        ActionButton {
            objectName: "btnIn"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            text: qsTr("入库")
            enabled: !bar.ticket._submitting
            fill: "#2ecc71"
            onClicked: bar.inRequested()
        }

        ActionButton {
            objectName: "btnOut"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            text: qsTr("出库")
            fill: "#f39c12"
            onClicked: bar.outRequested()
        }

        ActionButton {
            objectName: "btnPrint"
            width: bar.ticket.actionButtonWidth
            height: bar.ticket.actionButtonHeight
            text: qsTr("打印")
            fill: "#3b82f6"
        }
    }
}
