import QtQuick
import QtQuick.Layouts

// Column titles of the weighing ticket, in the widths its rows use.
RowLayout {
    id: header

    property var columnWidths: [200, 80, 60, 80, 80]

    spacing: 0

    Text {
        Layout.fillWidth: true
        Layout.preferredWidth: header.columnWidths[0]
        Layout.fillHeight: true
        leftPadding: 8
        text: qsTr("名称")
        font.bold: true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    Repeater {
        model: [qsTr("重量"), qsTr("单位"), qsTr("单价"), qsTr("总额")]
        Text {
            Layout.preferredWidth: header.columnWidths[index + 1]
            Layout.fillHeight: true
            text: modelData
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
