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

        WeighAccumulateButtons {
            weighObjectName: "weighButton"
            accumulateObjectName: "accumulateButton"
            spacing: bar.ticket.actionButtonSpacing
            buttonWidth: bar.ticket.actionButtonWidth
            buttonHeight: bar.ticket.actionButtonHeight
            rowSelected: bar._hasSelection
            onWeighClicked: bar.ticket.weighSelected(bar.ticket.selectedId)
            onAccumulateClicked: bar.ticket.accumulateSelected(bar.ticket.selectedId)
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
