import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One row of the parameter form: the label, then the field's control (the
// row's further children), 10 px apart.
RowLayout {
    property alias label: caption.text
    property int labelWidth: 92

    spacing: 10

    Label {
        id: caption
        Layout.preferredWidth: parent.labelWidth
        Layout.alignment: Qt.AlignVCenter
        font.pixelSize: 12
        elide: Text.ElideRight
    }
}
