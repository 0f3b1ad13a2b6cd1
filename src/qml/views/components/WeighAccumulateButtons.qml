import QtQuick
import Tarvos

// "称重" and "累加" for the selected row of a ticket, side by side, in the
// soft blue and green of both screens that weigh goods. Each screen names the
// two buttons its own way.
Row {
    id: buttons

    required property string weighObjectName
    required property string accumulateObjectName
    property real buttonWidth: 96
    property real buttonHeight: 40
    // Whether a row is selected: without one both buttons are greyed out.
    property bool rowSelected: false

    signal weighClicked()
    signal accumulateClicked()

    component ActionButton: FilledButton {
        width: buttons.buttonWidth
        height: buttons.buttonHeight
        cornerRadius: height / 2
        enabled: buttons.rowSelected
        borderWidth: 1
        pressedFactor: 1.0
    }

    ActionButton {
        objectName: buttons.weighObjectName
        text: qsTr("称重")
        fill: enabled ? "#dbeafe" : "#eef2f7"
        borderColor: enabled ? "#bfdbfe" : "#d7dde6"
        textColor: enabled ? "#1e3a8a" : "#8a94a6"
        onClicked: buttons.weighClicked()
    }

    ActionButton {
        objectName: buttons.accumulateObjectName
        text: qsTr("累加")
        fill: enabled ? "#dcfce7" : "#eef2f7"
        borderColor: enabled ? "#bbf7d0" : "#d7dde6"
        textColor: enabled ? "#14532d" : "#8a94a6"
        onClicked: buttons.accumulateClicked()
    }
}
