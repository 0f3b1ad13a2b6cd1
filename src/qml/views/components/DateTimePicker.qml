import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// A form field for one local date and time to the minute. It shows `value`
// and never writes it: "确定" hands the chosen moment to the host through
// `dateSelected`, and the host stores it back if it wants the field to show it.
Item {
    id: control

    property var value: new Date()
    property color dividerColor: Qt.rgba(0, 0, 0, 0.08)
    property color cardBackground: Material.background
    property color hoverColor: Qt.rgba(Material.primary.r, Material.primary.g, Material.primary.b, 0.08)
    property int textHorizontalAlignment: Text.AlignLeft
    property int textElide: Text.ElideRight

    signal dateSelected(var selectedValue)

    function daysInMonth(year, month) { return DateTimeRules.daysInMonth(year, month) }
    function clampDay(year, month, day) { return DateTimeRules.clampDay(year, month, day) }
    function padNumber(number) { return DateTimeRules.padNumber(number) }
    function formatDate(dateValue) { return DateTimeRules.formatDate(dateValue) }
    function formatDateTime(dateValue) { return DateTimeRules.formatDateTime(dateValue) }

    implicitWidth: 220
    implicitHeight: 44

    Rectangle {
        objectName: "field"
        anchors.fill: parent
        color: "#fafafa"
        radius: 12
        border.width: 1
        border.color: control.dividerColor

        MouseArea {
            anchors.fill: parent
            onPressed: calendarPopup.open()
        }

        Text {
            objectName: "fieldText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 44
            anchors.verticalCenter: parent.verticalCenter
            text: control.formatDateTime(control.value)
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: control.Material.foreground
            horizontalAlignment: control.textHorizontalAlignment
            elide: control.textElide
        }

        ToolButton {
            objectName: "openButton"
            width: 32
            height: 32
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: "..."
            onClicked: calendarPopup.open()
        }
    }

    DateTimePickerPopup {
        id: calendarPopup
        objectName: "calendarPopup"
        picker: control
    }
}
