import QtQuick
import Tarvos

// One template of the printer dialog: its name, the drawn preview and the
// label size, or the reason the template has no preview.
Rectangle {
    id: card

    required property string templateId
    required property string bodyText
    required property var previewData
    property bool selected: false
    property color accentColor
    signal selectedChangedByUser()

    readonly property string _error: LabelPreview.errorText(previewData)

    width: 268
    height: 320
    radius: 10
    color: selected ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.12) : Qt.rgba(1, 1, 1, 0.85)
    border.width: selected ? 2 : 1
    border.color: selected ? Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.70) : Qt.rgba(0, 0, 0, 0.14)

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        Text {
            id: nameLine
            objectName: "nameLine"
            width: parent.width
            text: card.bodyText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.bold: true
            color: Qt.rgba(0, 0, 0, 0.75)
        }

        Text {
            id: errorLine
            objectName: "errorLine"
            width: parent.width
            visible: card._error.length > 0
            text: card._error
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: "#B42318"
            font.pixelSize: 11
        }

        Rectangle {
            objectName: "previewFrame"
            width: parent.width
            height: content.height - nameLine.height - content.spacing
                    - (errorLine.visible ? errorLine.height + content.spacing : 0)
                    - (sizeLine.visible ? sizeLine.height + content.spacing : 0)
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.95)
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.10)

            TemplatePreviewCanvas {
                objectName: "previewViewport"
                anchors.fill: parent
                anchors.margins: 10
                visible: card._error.length === 0
                previewData: card.previewData
            }
        }

        Text {
            id: sizeLine
            objectName: "sizeLine"
            visible: card._error.length === 0
            text: LabelPreview.sizeLine(card.previewData)
            color: Qt.rgba(0, 0, 0, 0.55)
            font.pixelSize: 11
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onClicked: card.selectedChangedByUser()
    }
}
