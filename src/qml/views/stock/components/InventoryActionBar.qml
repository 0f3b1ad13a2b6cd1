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

    // Fully rounded.
    component ActionButton: FilledButton {
        cornerRadius: height / 2
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: bar.ticket.actionButtonSpacing

        WeighAccumulateButtons {
            weighObjectName: "btnWeigh"
            accumulateObjectName: "btnAccumulate"
            spacing: bar.ticket.actionButtonSpacing
            buttonWidth: bar.ticket.actionButtonWidth
            buttonHeight: bar.ticket.actionButtonHeight
            rowSelected: bar._hasSelection
            onWeighClicked: bar.ticket.weighSelected()
            onAccumulateClicked: bar.ticket.accumulateSelected()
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
