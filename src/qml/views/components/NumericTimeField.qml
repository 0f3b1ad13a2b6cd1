import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvos

// Two-digit field for the hour or the minute of the date-time picker. Typing
// commits digit by digit; leaving the field (or Enter) commits the clamped
// value, or the current one when the field is empty.
TextField {
    id: field

    required property int minimumValue
    required property int maximumValue
    required property int currentValue
    property color borderColor: Qt.rgba(0, 0, 0, 0.08)
    signal valueCommitted(int value)

    function syncText() {
        const padded = DateTimeRules.padNumber(currentValue)
        if (text !== padded)
            text = padded
    }

    function applySanitizedText() {
        const kept = DateTimeRules.sanitizeTyped(text, maximumValue)
        if (text !== kept)
            text = kept
        if (kept !== "")
            valueCommitted(Number(kept))
    }

    function commitValue() {
        const value = DateTimeRules.committedValue(text, minimumValue, maximumValue, currentValue)
        valueCommitted(value)
        text = DateTimeRules.padNumber(value)
    }

    implicitWidth: 86
    implicitHeight: 40
    maximumLength: 2
    inputMethodHints: Qt.ImhDigitsOnly
    selectByMouse: true
    font.pixelSize: 14
    font.bold: true
    color: Material.foreground
    horizontalAlignment: TextInput.AlignHCenter
    verticalAlignment: TextInput.AlignVCenter
    topPadding: 0
    bottomPadding: 0
    topInset: 0
    bottomInset: 0

    background: Rectangle {
        radius: 10
        color: "#fafafa"
        border.width: 1
        border.color: field.borderColor
    }

    onCurrentValueChanged: {
        if (!activeFocus)
            syncText()
    }
    onActiveFocusChanged: {
        if (activeFocus) {
            text = String(currentValue)
            selectAll()
        } else {
            commitValue()
        }
    }
    onTextEdited: applySanitizedText()
    onAccepted: commitValue()
    Component.onCompleted: syncText()
}
