import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvos

// The product page's category bar: the name field with "新增", then one chip
// per category with its remove button, scrolling sideways when they overflow.
Rectangle {
    id: bar

    required property var page
    readonly property alias categoryName: categoryField.text

    function clearCategoryName() {
        categoryField.clear()
    }

    radius: 8
    color: page.panelColor
    border.width: 1
    border.color: page.borderColor

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Text {
            text: qsTr("分类")
            font.pixelSize: 16
            font.bold: true
            color: bar.page.textColor
            horizontalAlignment: Text.AlignLeft
            Layout.preferredWidth: 44
            Layout.alignment: Qt.AlignVCenter
        }

        TextField {
            id: categoryField
            objectName: "categoryField"
            placeholderText: qsTr("输入分类名称")
            font.pixelSize: 14
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            selectByMouse: true
            Layout.preferredWidth: 320
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignVCenter
            background: Rectangle {
                radius: 8
                color: bar.page.surfaceColor
                border.width: 1
                border.color: bar.page.borderColor
            }
            onAccepted: bar.page.addCategory()
        }

        FilledButton {
            objectName: "addCategoryButton"
            text: qsTr("新增")
            fill: bar.page.secondaryColor
            cornerRadius: height / 2
            Layout.preferredWidth: 88
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignVCenter
            onClicked: bar.page.addCategory()
        }

        Flickable {
            id: categoryFlick
            objectName: "categoryFlick"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignVCenter
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width
            contentWidth: chipRow.width
            contentHeight: height

            Row {
                id: chipRow
                objectName: "categoryChipRow"
                y: Math.max(0, Math.round((categoryFlick.height - height) / 2))
                height: 32
                spacing: 8

                Repeater {
                    model: bar.page.categoryModel

                    ProductCategoryChip {
                        required property int categoryId
                        required property string name
                        page: bar.page
                        chipCategoryId: categoryId
                        chipName: name
                    }
                }
            }
        }
    }
}
