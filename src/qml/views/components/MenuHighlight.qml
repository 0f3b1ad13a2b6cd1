import QtQuick
import QtQuick.Controls.Material

// The one highlight of the header's buttons and menu entries: the foreground
// colour, stronger while pressed, faint while hovered, never a border.
Rectangle {
    property bool pressed: false
    property bool hovered: false

    readonly property color _foreground: Material.foreground
    color: Qt.rgba(_foreground.r, _foreground.g, _foreground.b,
                   pressed ? 0.14 : (hovered ? 0.08 : 0))
    border.width: 0
}
