import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A drop-down of the set-up screens: its box fills the size it is given.
ComboBox {
    property int fieldWidth: 240

    implicitWidth: fieldWidth
    implicitHeight: 34
    topInset: 0
    bottomInset: 0
    font.pixelSize: 13
}
