import QtQuick
import QtQuick.Controls

// The template row of the printer dialog: one card per catalogue template,
// scrolling sideways; a card taller than the panel is cut off at the bottom.
Rectangle {
    id: panel

    property color accentColor
    property real cardHeight: 320
    property var templates: []
    property string selectedTemplateId: ""
    signal templateClicked(string templateId)

    radius: 12
    color: Qt.rgba(0, 0, 0, 0.03)
    border.width: 1
    border.color: Qt.rgba(0, 0, 0, 0.10)

    Flickable {
        objectName: "templateStrip"
        anchors.fill: parent
        anchors.margins: 12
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
                model: panel.templates
                delegate: TemplateCard {
                    required property var modelData
                    objectName: "templateCard_" + templateId
                    templateId: modelData.id || ""
                    bodyText: modelData.displayName || modelData.id || ""
                    previewData: modelData.preview || ({})
                    height: panel.cardHeight
                    accentColor: panel.accentColor
                    selected: panel.selectedTemplateId === templateId
                    onSelectedChangedByUser: panel.templateClicked(templateId)
                }
            }
        }
    }
}
