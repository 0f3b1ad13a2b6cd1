import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Tarvos

// The log viewer on a real database, with a fixed clock (2024-03-01 09:05:07)
// and a recorder in front of the database that keeps the exact arguments of
// every query: presets, the pickers and "查询", the count, the cells, the
// empty state and the look of presets, columns and rows.
Item {
    id: root
    width: 1280
    height: 720

    readonly property var now: new Date(2024, 2, 1, 9, 5, 7, 250)

    // Passes every query on to the database unless a test gives a payload.
    QtObject {
        id: recorder
        property var calls: []
        property var payload: null
        property var during: null

        function getLogList(startAt, endAt, pageIndex, pageSize) {
            calls = calls.concat([[startAt, endAt, pageIndex, pageSize]])
            if (during)
                during()
            return payload ? payload : LocalDatabase.getLogList(startAt, endAt, pageIndex, pageSize)
        }
    }

    Component {
        id: logsComponent
        Logs {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "Logs"
        when: windowShown

        property var logs: null

        // Name and time of every seeded entry; the names say where each lies.
        readonly property var seeded: [
            ["今日零点", "2024-03-01 00:00:00"],
            ["此刻", "2024-03-01 09:05:07"],
            ["此刻之后", "2024-03-01 09:05:08"],
            ["十八点半", "2024-03-01 18:30:00"],
            ["十八点半一秒", "2024-03-01 18:30:01"],
            ["昨日末", "2024-02-29 23:59:59"],
            ["昨日初", "2024-02-29 00:00:00"],
            ["一周前", "2024-02-23 09:05:07"],
            ["一周前一秒", "2024-02-23 09:05:06"],
            ["去年", "2023-01-01 12:00:00"]
        ]

        // Besides, 505 older entries: "全部" then has more than a page.
        readonly property int olderCount: 505

        function initTestCase() {
            for (const entry of seeded)
                verify(LocalDatabase.appendLogEntry(entry[0], 1.5, "斤", 12, 18, "称重", entry[1]),
                       LocalDatabase.lastError)
            for (let i = 0; i < olderCount; ++i) {
                const at = "2022-05-01 10:" + LogViewRules.padNumber(Math.floor(i / 60)) + ":"
                        + LogViewRules.padNumber(i % 60)
                verify(LocalDatabase.appendLogEntry("批量" + i, 0.5, "公斤", 2, 1, "入库", at))
            }
        }

        function init() {
            recorder.calls = []
            recorder.payload = null
            recorder.during = null
        }

        function make() {
            logs = createTemporaryObject(logsComponent, root, {
                clock: function() { return new Date(root.now.getTime()) },
                database: recorder
            })
            verify(logs)
            return logs
        }

        function child(name) {
            const item = findChild(logs, name)
            verify(item, name)
            return item
        }

        function presetButton(key) {
            const repeater = child("presetRepeater")
            for (let i = 0; i < repeater.count; ++i) {
                if (repeater.itemAt(i).presetKey === key)
                    return repeater.itemAt(i)
            }
            fail("no preset " + key)
        }

        function shownNames() {
            const names = []
            for (let i = 0; i < logs.logModel.count; ++i)
                names.push(logs.logModel.get(i).name)
            return names
        }

        function lastCall() {
            return recorder.calls[recorder.calls.length - 1]
        }

        function rowItem(index) {
            const list = child("logList")
            list.forceLayout()
            const item = list.itemAtIndex(index)
            verify(item, "row " + index)
            return item
        }

        function pick(pickerName, hour, minute) {
            const picker = child(pickerName)
            const popup = findChild(picker, "calendarPopup")
            mouseClick(picker, 20, picker.height / 2)
            tryCompare(popup, "opened", true)
            mouseClick(findChild(popup.contentItem, "hourField"))
            keyClick(String(Math.floor(hour / 10)))
            keyClick(String(hour % 10))
            mouseClick(findChild(popup.contentItem, "minuteField"))
            keyClick(String(Math.floor(minute / 10)))
            keyClick(String(minute % 10))
            mouseClick(findChild(popup.contentItem, "confirmButton"))
            tryCompare(popup, "visible", false)
        }

        function test_presetsQueryExactBounds_data() {
            return [
                { tag: "today", key: "today", args: ["2024-03-01 00:00:00", "2024-03-01 09:05:07", 0, 500],
                  names: ["此刻", "今日零点"] },
                { tag: "yesterday", key: "yesterday", args: ["2024-02-29 00:00:00", "2024-02-29 23:59:59", 0, 500],
                  names: ["昨日末", "昨日初"] },
                { tag: "week", key: "week", args: ["2024-02-23 09:05:07", "2024-03-01 09:05:07", 0, 500],
                  names: ["此刻", "今日零点", "昨日末", "昨日初", "一周前"] },
                { tag: "all: the 500 newest, counted all", key: "all", args: ["", "", 0, 500],
                  names: ["十八点半一秒", "十八点半", "此刻之后", "此刻", "今日零点", "昨日末", "昨日初",
                          "一周前", "一周前一秒", "去年", "批量504"], count: 500, total: 515,
                  last: "批量15" }
            ]
        }

        function test_presetsQueryExactBounds(data) {
            make()
            compare(recorder.calls, [["2024-03-01 00:00:00", "2024-03-01 09:05:07", 0, 500]],
                    "the page opens on today")
            compare(logs.activePreset, "today")
            if (data.key !== "today")
                mouseClick(presetButton("yesterday"))
            mouseClick(presetButton(data.key))
            compare(lastCall(), data.args)
            compare(logs.activePreset, data.key)
            const count = data.count === undefined ? data.names.length : data.count
            compare(logs.logModel.count, count)
            compare(shownNames().slice(0, data.names.length), data.names)
            if (data.last)
                compare(logs.logModel.get(count - 1).name, data.last)
            compare(child("countLabel").text, "共 " + (data.total === undefined ? count : data.total) + " 条")
            verify(!child("emptyState").visible)
            // The pickers show the range, also for "all", which loads without one.
            const range = LogViewRules.presetRange(data.key, root.now)
            compare(LogViewRules.formatDateTime(logs.startDate), LogViewRules.formatDateTime(range.start))
            compare(LogViewRules.formatDateTime(logs.endDate), LogViewRules.formatDateTime(range.end))
            compare(findChild(child("startPicker"), "fieldText").text,
                    LogViewRules.formatDateTime(range.start).substring(0, 16))
        }

        function test_pickedEndIsInclusiveAndOnlyQueryLoads() {
            make()
            mouseClick(presetButton("all"))
            const callsBefore = recorder.calls.length
            pick("endPicker", 18, 30)
            compare(LogViewRules.formatDateTime(logs.endDate), "2024-03-01 18:30:00")
            compare(findChild(child("endPicker"), "fieldText").text, "2024-03-01 18:30")
            compare(recorder.calls.length, callsBefore, "a picked date does not load")
            compare(logs.activePreset, "all")
            compare(child("countLabel").text, "共 515 条")

            mouseClick(child("queryButton"))
            compare(lastCall(), ["2024-03-01 00:00:00", "2024-03-01 18:30:00", 0, 500])
            compare(shownNames(), ["十八点半", "此刻之后", "此刻", "今日零点"])
            compare(logs.activePreset, "custom")
            for (const key of ["today", "yesterday", "week", "all"])
                verify(!presetButton(key).active, key)
            mouseClick(presetButton("all"))
            verify(presetButton("all").active)
        }

        function test_startAfterEndShowsTheEmptyState() {
            make()
            pick("startPicker", 23, 0)
            mouseClick(child("queryButton"))
            compare(lastCall(), ["2024-03-01 23:00:00", "2024-03-01 09:05:07", 0, 500])
            compare(logs.logModel.count, 0)
            compare(child("countLabel").text, "共 0 条")
            const empty = child("emptyState")
            verify(empty.visible)
            compare(empty.children[0].text, "暂无日志记录")
            compare(empty.children[0].font.pixelSize, 16)
            compare(empty.children[1].text, "请调整查询时间后重试")
            compare(empty.children[1].font.pixelSize, 12)
            compare(empty.children[0].color, logs.textHintColor)
        }

        function test_countLabel_data() {
            return [
                { tag: "zero", total: 0, text: "共 0 条" },
                { tag: "no grouping", total: 1234, text: "共 1234 条" },
                { tag: "no total: the rows", total: undefined, text: "共 2 条" }
            ]
        }

        function test_countLabel(data) {
            recorder.payload = { Data: [{ Name: "甲" }, { Name: "乙" }] }
            if (data.total !== undefined)
                recorder.payload.Total = data.total
            make()
            compare(child("countLabel").text, data.text)
            compare(child("countLabel").font.pixelSize, 12)
            compare(child("countLabel").color, logs.textHintColor)
        }

        function test_cellsShowTwoDecimalsAndPlainText() {
            recorder.payload = {
                Total: 2,
                Data: [
                    { Name: "<b>鲈鱼</b>", Weight: 1.5, Unit: "斤", UnitPrice: 0.125, TotalAmount: 0.1875,
                      Type: "出库", OccurredAt: "2024-03-01 08:00:00" },
                    { Unit: "公斤", Type: "入库" }
                ]
            }
            make()
            const expected = [
                ["<b>鲈鱼</b>", "1.50", "斤", "0.13", "0.19", "出库", "2024-03-01 08:00:00"],
                ["", "0.00", "公斤", "0.00", "0.00", "入库", ""]
            ]
            for (let r = 0; r < expected.length; ++r) {
                const row = rowItem(r)
                for (let c = 0; c < 7; ++c) {
                    const cell = findChild(row, "cellText" + c)
                    compare(cell.text, expected[r][c], "row " + r + " column " + c)
                    compare(cell.textFormat, Text.PlainText)
                }
            }
        }

        function test_presetLook() {
            make()
            const today = presetButton("today")
            const week = presetButton("week")
            const accent = logs.accentColor
            compare(today.border.color, accent)
            compare(today.color, Qt.rgba(accent.r, accent.g, accent.b, 0.14))
            compare(findChild(today, "presetText").color, accent)
            verify(findChild(today, "presetText").font.bold)
            compare(week.border.color, logs.dividerColor)
            compare(week.color, Qt.color("white"))
            compare(findChild(week, "presetText").color, logs.Material.foreground)
            verify(!findChild(week, "presetText").font.bold)
            compare([today.width, presetButton("yesterday").width, week.width, presetButton("all").width],
                    [84, 84, 110, 84])
            compare(today.height, 34)
            compare(today.radius, 17)
            const query = child("queryButton")
            compare([query.background.width, query.background.height, query.background.radius], [88, 40, 20])
            compare(query.background.color, logs.primaryColor)
            compare(query.contentItem.color, Qt.color("white"))
            verify(query.contentItem.font.bold)
            mouseClick(week)
            compare(week.border.color, accent)
            compare(today.border.color, logs.dividerColor)
        }

        function test_columnsAlignAndShareWidths() {
            make()
            const header = child("headerRow")
            const row = rowItem(0)
            const weights = [1.4, 1, 1, 1, 1, 1, 1.6]
            for (const line of [header, row]) {
                const usable = line.width - 16
                for (let c = 0; c < 7; ++c) {
                    const cell = findChild(line, "cellText" + c)
                    const left = c === 0 || c === 6
                    compare(cell.horizontalAlignment, left ? Text.AlignLeft : Text.AlignHCenter, "column " + c)
                    compare(cell.verticalAlignment, Text.AlignVCenter)
                    compare(cell.leftPadding, c === 0 ? 8 : 0)
                    compare(cell.rightPadding, c === 6 ? 8 : 0)
                    fuzzyCompare(cell.width, usable * weights[c] / 8, 0.01)
                    compare(cell.font.pixelSize, 13)
                    compare(cell.font.bold, line === header)
                }
                const first = findChild(line, "cellText0")
                compare(first.mapToItem(line, 0, 0).x, 8, "8 px margin on the left")
            }
            compare(findChild(header, "cellText5").text, "类型")
            compare(header.height, 42)
        }

        function test_rowSelectionIsAHighlightClearedByLoads() {
            make()
            mouseClick(presetButton("week"))
            const second = rowItem(1)
            compare(rowItem(0).color, Qt.color("white"))
            const p = logs.primaryColor
            compare(second.color, Qt.rgba(p.r, p.g, p.b, 0.03))
            verify(!findChild(second, "selectionFrame").visible)
            mouseClick(second)
            compare(logs.selectedIndex, 1)
            compare(child("logList").currentIndex, 1)
            const frame = findChild(second, "selectionFrame")
            verify(frame.visible)
            compare(frame.border.width, 2)
            compare(frame.color, Qt.rgba(p.r, p.g, p.b, 0.14))
            verify(!findChild(rowItem(0), "selectionFrame").visible)
            const callsBefore = recorder.calls.length
            mouseClick(presetButton("today"))
            compare(logs.selectedIndex, -1)
            mouseClick(rowItem(0))
            mouseClick(child("queryButton"))
            compare(logs.selectedIndex, -1)
            compare(recorder.calls.length, callsBefore + 2, "a selection loads nothing")
        }

        function test_aLoadDuringALoadIsDropped() {
            make()
            let queryEnabled = true
            recorder.during = function() {
                queryEnabled = child("queryButton").enabled
                logs.loadLogs(false)
            }
            recorder.calls = []
            mouseClick(presetButton("week"))
            compare(recorder.calls.length, 1)
            verify(!queryEnabled, "查询 is disabled while a load runs")
            verify(child("queryButton").enabled)
            verify(!logs.loading)
        }

        function test_realClockByDefault() {
            const plain = createTemporaryObject(logsComponent, root)
            verify(plain)
            const before = new Date()
            compare(plain.activePreset, "today")
            verify(plain.endDate.getTime() <= before.getTime())
            verify(before.getTime() - plain.endDate.getTime() < 60000)
            compare(LogViewRules.formatDateTime(plain.startDate),
                    LogViewRules.formatDateTime(LogViewRules.startOfDay(plain.endDate)))
        }
    }
}
