import QtQuick
import QtQuick.Controls.Material
import Tarvos

// The seven cells of a log table row or of its title row, in the widths of
// the page's column weights. Texts from the log are shown as plain text.
Row {
    id: cells

    required property var page
    property var texts: []
    property bool header: false

    anchors.leftMargin: 8
    anchors.rightMargin: 8
    spacing: 0

    Repeater {
        model: cells.page.columnWeights.length

        Item {
            required property int index
            width: cells.page.columnWidth(index, Math.max(0, cells.width))
            height: cells.height

            Text {
                objectName: "cellText" + index
                anchors.fill: parent
                leftPadding: index === 0 ? 8 : 0
                rightPadding: index === cells.page.columnWeights.length - 1 ? 8 : 0
                text: cells.texts[index] === undefined ? "" : cells.texts[index]
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.bold: cells.header
                elide: cells.header ? Text.ElideNone : Text.ElideRight
                color: Material.foreground
                horizontalAlignment: LogViewRules.leftAligned(index, cells.page.columnWeights.length)
                                     ? Text.AlignLeft : Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
