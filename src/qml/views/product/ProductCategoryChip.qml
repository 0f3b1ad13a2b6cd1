import QtQuick
import QtQuick.Controls

// One category of the product page's category bar: its name and a remove
// button that deletes it at once.
Rectangle {
    id: chip

    required property var page
    property int chipCategoryId: 0
    property string chipName: ""

    objectName: "categoryChip"
    width: chipContent.width + 20
    height: 32
    radius: 16
    color: page.evenRowColor
    border.width: 1
    border.color: page.borderColor

    Row {
        id: chipContent
        anchors.centerIn: parent
        spacing: 8

        Text {
            objectName: "categoryChipName"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.chipName
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: chip.page.textColor
        }

        Button {
            objectName: "categoryRemoveButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            padding: 0
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            text: "x"
            font.pixelSize: 12
            // The style would write the "x" as a capital.
            font.capitalization: Font.MixedCase
            enabled: chip.page.pendingCategoryDeleteId !== chip.chipCategoryId
            background: Rectangle {
                radius: 9
                color: parent.pressed ? Qt.darker(chip.page.hoverTintColor, 1.1)
                                      : parent.hovered ? chip.page.hoverTintColor : "transparent"
            }
            contentItem: Text {
                text: parent.text
                font: parent.font
                color: chip.page.textColor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: chip.page.removeCategory(chip.chipCategoryId)
        }
    }
}
