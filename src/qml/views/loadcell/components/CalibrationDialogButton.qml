import QtQuick

// A text button of the calibration prompts: grey to cancel, blue to confirm.
SetupButton {
    id: control

    property bool confirm: true

    width: 96
    implicitWidth: 96
    cornerRadius: 8
    fontPixelSize: 14
    boldText: confirm
    fillColor: !confirm ? Qt.rgba(0, 0, 0, 0.06)
                        : enabled ? Qt.rgba(0.23, 0.51, 0.96, 0.90) : Qt.rgba(0, 0, 0, 0.12)
    borderColor: confirm ? "transparent" : Qt.rgba(0, 0, 0, 0.12)
    textColor: !confirm ? Qt.rgba(0, 0, 0, 0.75) : enabled ? "white" : Qt.rgba(0, 0, 0, 0.45)
}
