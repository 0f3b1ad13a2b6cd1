import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvos

// The log viewer: the weighings and stock movements of a time range, newest
// first, at most 500 of them, with the number of all entries in the range.
// The range comes from a preset or from the two pickers ("查询"). The page
// only reads the log.
Rectangle {
    id: logs
    objectName: "logs"

    readonly property color surfaceColor: "#F7F7F7"
    readonly property color dividerColor: Material.dividerColor
    readonly property color primaryColor: Material.primary
    readonly property color accentColor: "#10B981"
    readonly property color textHintColor: Material.hintTextColor
    readonly property var columnWeights: [1.4, 1, 1, 1, 1, 1, 1.6]

    property bool loading: false
    property int totalCount: 0
    property int selectedIndex: -1
    property string activePreset: "today"
    property var startDate: new Date()
    property var endDate: new Date()

    // Where "now" and the log come from; tests hand in a fixed clock and a
    // recorder in front of the database.
    property var clock: function() { return new Date() }
    property var database: LocalDatabase

    readonly property alias logModel: logModel

    function padNumber(number) { return LogViewRules.padNumber(number) }
    function formatDateTime(dateValue) { return LogViewRules.formatDateTime(dateValue) }
    function _startOfDay(dateValue) { return LogViewRules.startOfDay(dateValue) }
    function _endOfDay(dateValue) { return LogViewRules.endOfDay(dateValue) }
    function _cloneDate(dateValue) { return LogViewRules.cloneDate(dateValue) }

    function columnWidth(index, availableWidth) {
        return LogViewRules.columnWidth(columnWeights, index, availableWidth)
    }

    function applyPreset(presetKey) {
        const range = LogViewRules.presetRange(presetKey, clock())
        activePreset = presetKey
        if (range) {
            startDate = range.start
            endDate = range.end
        }
        loadLogs(range ? range.openRange : false)
    }

    function loadLogs(ignoreRange) {
        if (loading)
            return
        loading = true
        selectedIndex = -1
        logModel.clear()
        const bounds = LogViewRules.bounds(startDate, endDate, ignoreRange)
        const content = LogViewRules.pageContent(
                database.getLogList(bounds.startAt, bounds.endAt, 0, LogViewRules.pageSize))
        totalCount = content.total
        _appendRows(content.items)
        loading = false
    }

    function _appendRows(items) {
        const rows = []
        for (let i = 0; i < items.length; ++i)
            rows.push(LogViewRules.entryRow(items[i]))
        // One append for the whole page: the view is told once.
        if (rows.length > 0)
            logModel.append(rows)
    }

    function queryLogs() {
        activePreset = "custom"
        loadLogs(false)
    }

    Component.onCompleted: applyPreset("today")

    color: Material.background
    radius: 8
    border.width: 1
    border.color: Material.dividerColor
    clip: true

    ListModel {
        id: logModel
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        LogFilterBar {
            objectName: "filterCard"
            Layout.fillWidth: true
            Layout.preferredHeight: 78
            page: logs
        }

        LogTable {
            objectName: "listCard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            page: logs
        }
    }
}
