import QtQuick

// One day of the date-time picker's month grid. Only days of the shown month
// react to the pointer; the days of the neighbouring months are greyed.
Rectangle {
    id: cell

    required property int day
    required property int month
    required property bool today
    property real gridWidth: 280
    property int shownMonth: 0
    property int selectedDay: 1
    property color primaryColor: "blue"
    property color foregroundColor: "black"
    property color hoverColor: "transparent"
    readonly property bool inCurrentMonth: month === shownMonth
    readonly property bool isSelected: inCurrentMonth && day === selectedDay
    signal picked(int day)

    objectName: "day_" + (inCurrentMonth ? "" : "other_") + day
    implicitWidth: Math.floor(gridWidth / 7)
    implicitHeight: 40
    radius: 8
    color: isSelected ? primaryColor
         : pointer.containsMouse && inCurrentMonth ? hoverColor : "transparent"
    border.width: today ? 1 : 0
    border.color: Qt.rgba(primaryColor.r, primaryColor.g, primaryColor.b, 0.30)

    Text {
        anchors.centerIn: parent
        text: cell.day
        font.pixelSize: 13
        color: cell.isSelected ? "white"
             : cell.inCurrentMonth ? cell.foregroundColor : Qt.rgba(0, 0, 0, 0.28)
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        enabled: cell.inCurrentMonth
        hoverEnabled: true
        cursorShape: cell.inCurrentMonth ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: cell.picked(cell.day)
    }
}
