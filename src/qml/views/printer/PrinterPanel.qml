import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The printer row of the printer dialog: "打印机" and one card per named
// printer, scrolling sideways when they do not fit.
Rectangle {
    id: panel

    property color panelColor
    property color accentColor
    property var printerNames: []
    property int selectedIndex: -1
    signal printerClicked(int index)

    radius: 12
    color: Qt.rgba(panelColor.r, panelColor.g, panelColor.b, 0.08)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.55)

    Row {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: "打印机"
            font.pixelSize: 14
            font.bold: true
            color: panel.Material.foreground
        }

        Flickable {
            id: strip
            objectName: "printerStrip"
            width: parent.width - title.width - parent.spacing
            height: parent.height
            contentWidth: cards.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            Row {
                id: cards
                spacing: 12

                Repeater {
                    model: panel.printerNames
                    delegate: PrinterCard {
                        objectName: "printerCard_" + index
                        name: modelData
                        highlighted: index === panel.selectedIndex
                        accentColor: panel.accentColor
                        onClicked: panel.printerClicked(index)
                    }
                }
            }
        }
    }
}
