import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvos

// The frame of the calibration wizard's prompts: modal over the whole window,
// centred on it, closed only by Escape or by its own buttons.
//
// A prompt's buttons still take taps while it closes, so every confirmation
// goes through confirm(): it acts once per opening, and never after the
// prompt was cancelled or escaped.
Dialog {
    id: dialog

    PopupClosingState {
        id: closingState
        popup: dialog
    }

    // Closes the prompt and runs `action`, unless the prompt is already
    // closing or closed.
    function confirm(action) {
        if (!visible || closingState.closing)
            return
        close()
        action()
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 420
    height: 220
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    Material.theme: Material.Light
    Material.accent: Qt.rgba(0.23, 0.51, 0.96, 1)

    // The title over the dialog's own background, which may carry a border.
    header: Label {
        text: dialog.title
        visible: text !== ""
        padding: 24
        bottomPadding: 0
        font.pixelSize: 16
        font.bold: true
        elide: Label.ElideRight
    }
}
