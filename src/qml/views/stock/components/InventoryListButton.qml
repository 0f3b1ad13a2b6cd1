import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// "查找" and "新建" of the stock list: 96 x 36, fully rounded, raised.
FilledButton {
    implicitWidth: 96
    implicitHeight: 36
    Layout.preferredWidth: 96
    Layout.preferredHeight: 36
    cornerRadius: 18
    pixelSize: 14
    Material.elevation: 1
}
