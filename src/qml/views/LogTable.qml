import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The list card of the log viewer: the column titles, the rows of the last
// load (newest first) and, when there are none, a hint to change the range.
Rectangle {
    id: table

    required property var page

    radius: 12
    color: page.surfaceColor
    border.width: 1
    border.color: page.dividerColor
    clip: true

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "headerRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 42
            color: Qt.rgba(table.page.primaryColor.r, table.page.primaryColor.g,
                           table.page.primaryColor.b, 0.08)

            LogTableCells {
                anchors.fill: parent
                page: table.page
                header: true
                texts: [qsTr("名称"), qsTr("重量"), qsTr("单位"), qsTr("单价"),
                        qsTr("总额"), qsTr("类型"), qsTr("日期")]
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: table.page.dividerColor
        }

        ListView {
            id: logList
            objectName: "logList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 1
            Layout.rightMargin: 1
            Layout.bottomMargin: 1
            clip: true
            model: table.page.logModel
            currentIndex: -1
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: LogTableRow {
                width: logList.width
                page: table.page
                onRowClicked: function(rowIndex) {
                    table.page.selectedIndex = rowIndex
                    logList.currentIndex = rowIndex
                }
            }
        }
    }

    Column {
        objectName: "emptyState"
        anchors.centerIn: parent
        spacing: 8
        visible: !table.page.loading && table.page.logModel.count === 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("暂无日志记录")
            font.pixelSize: 16
            color: table.page.textHintColor
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("请调整查询时间后重试")
            font.pixelSize: 12
            color: table.page.textHintColor
        }
    }
}
