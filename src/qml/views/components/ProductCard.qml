import QtQuick

// A product card of the picker: picture (or the name in its place) and name.
// The pick happens on press, so a touch that starts a scroll picks too.
Rectangle {
    id: card

    // The position among the cards and the catalogue entry shown there.
    required property int index
    property var entry: ({})
    readonly property int rowId: index
    readonly property string name: entry ? entry.name : ""
    readonly property string imgUrl: entry ? entry.imgUrl : ""
    property bool selected: false
    property color primary: "#3B82F6"
    property color surface: "#F7F7F7"
    property color divider: "#D0D0D0"
    property color hint: "#808080"

    signal picked(int rowId, var entry)

    objectName: "productCard" + rowId
    width: 120
    height: 140
    radius: 4
    antialiasing: true
    color: selected ? Qt.lighter(surface, 1.03) : surface
    border.width: selected ? 2 : 1
    border.color: selected ? primary : divider
    scale: selected ? 1.06 : 1.0
    z: selected ? 10 : 0

    Behavior on scale {
        NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Rectangle {
            width: parent.width
            height: 90
            radius: 4
            color: card.surface
            border.width: 1
            border.color: card.divider
            clip: true

            Image {
                anchors.fill: parent
                visible: card.imgUrl !== ""
                source: card.imgUrl
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                smooth: true
                mipmap: true
            }

            Text {
                anchors.centerIn: parent
                width: parent.width
                visible: card.imgUrl === ""
                text: card.name !== "" ? card.name : qsTr("无图片")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.pixelSize: 14
                color: card.hint
            }
        }

        Text {
            objectName: "cardName"
            width: parent.width
            text: card.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            font.bold: true
        }
    }

    // The highlight of the selected card, made only while it is selected.
    Loader {
        anchors.fill: parent
        active: card.selected
        sourceComponent: SelectedCardLayers {
            radius: card.radius
            primary: card.primary
        }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: card.picked(card.rowId, card.entry)
    }
}
