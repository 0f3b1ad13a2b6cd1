import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A drop-down menu of the header bar: a non-modal pop-up with a column of
// entries; it takes the focus while open and closes on Escape or on a press
// outside it.
Popup {
    id: menu
    default property alias entries: column.data

    implicitWidth: 140
    padding: 8
    modal: false
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 10
        color: menu.Material.background
        border.width: 1
        border.color: menu.Material.dividerColor
    }

    contentItem: Column {
        id: column
        spacing: 6
    }
}
