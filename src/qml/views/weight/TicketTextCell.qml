import QtQuick
import QtQuick.Layouts

// A plain cell of a ticket row (unit, price, total): the text centred in
// the column's width.
Text {
    property int cellWidth: 80

    Layout.preferredWidth: cellWidth
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    elide: Text.ElideRight
}
