import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One row of a pop-up form: a label, a read-only field that a tap activates,
// and a "清空" button; the window decides what the two do.
RowLayout {
    id: row

    property alias label: caption.text
    property alias fieldName: field.objectName
    property alias placeholderText: field.placeholderText
    property alias inputMethodHints: field.inputMethodHints
    property alias text: field.text
    readonly property alias field: field

    signal activated(var field)
    signal clearRequested(var field)

    spacing: 8

    Label {
        id: caption
        Layout.preferredWidth: 60
    }

    TextField {
        id: field
        Layout.fillWidth: true
        readOnly: true

        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: row.activated(field)
        }
    }

    Button {
        objectName: field.objectName + "ClearButton"
        text: "清空"
        onClicked: row.clearRequested(field)
    }
}
