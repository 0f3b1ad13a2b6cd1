import QtQuick
import QtQuick.Controls.Material

// One log entry in the list: striped, highlighted while selected.
Rectangle {
    id: row

    required property var page
    required property int index
    required property string name
    required property string weight
    required property string unit
    required property string unitPrice
    required property string totalAmount
    required property string type
    required property string occurredAt

    readonly property bool selected: page.selectedIndex === index

    signal rowClicked(int rowIndex)

    objectName: "logRow"
    height: 44
    color: index % 2 === 0 ? "white"
                           : Qt.rgba(page.primaryColor.r, page.primaryColor.g, page.primaryColor.b, 0.03)

    Rectangle {
        objectName: "selectionFrame"
        anchors.fill: parent
        visible: row.selected
        color: Qt.rgba(row.page.primaryColor.r, row.page.primaryColor.g, row.page.primaryColor.b, 0.14)
        border.width: 2
        border.color: Material.primary
    }

    LogTableCells {
        anchors.fill: parent
        page: row.page
        texts: [row.name, row.weight, row.unit, row.unitPrice, row.totalAmount, row.type, row.occurredAt]
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.rowClicked(row.index)
    }
}
