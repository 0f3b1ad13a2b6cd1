import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Tarvos

Item {
    id: root
    width: 1280
    height: 720

    Component {
        id: pickerComponent
        DateTimePicker { x: 40; y: 40; width: 240 }
    }

    TestCase {
        name: "DateTimePicker"
        when: windowShown

        property var picker: null
        property var popup: null
        property var selectedSpy: null
        property var openedSpy: null

        function make(value) {
            picker = createTemporaryObject(pickerComponent, root, { value: value })
            verify(picker)
            popup = findChild(picker, "calendarPopup")
            verify(popup, "calendar pop-up")
            selectedSpy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"dateSelected\" }", root)
            selectedSpy.target = picker
            openedSpy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"opened\" }", root)
            openedSpy.target = popup
            return picker
        }

        function openPopup() {
            openedSpy.clear()
            mouseClick(picker, 20, picker.height / 2)
            openedSpy.wait()
        }

        function control(name) {
            const item = findChild(popup.contentItem, name)
            verify(item, name)
            return item
        }

        function step(boxName, direction, times) {
            const box = control(boxName)
            const indicator = direction > 0 ? box.up.indicator : box.down.indicator
            for (let i = 0; i < (times || 1); ++i)
                mouseClick(indicator)
        }

        function boxText(boxName) {
            return findChild(control(boxName), "valueText").text
        }

        function test_calendarRules_data() {
            return [
                { tag: "January 2024", year: 2024, month: 0, days: 31 },
                { tag: "February 2024 (leap)", year: 2024, month: 1, days: 29 },
                { tag: "February 2025", year: 2025, month: 1, days: 28 },
                { tag: "February 2000 (400 years)", year: 2000, month: 1, days: 29 },
                { tag: "February 2100 (century)", year: 2100, month: 1, days: 28 },
                { tag: "April", year: 2025, month: 3, days: 30 },
                { tag: "December rolls into January", year: 2025, month: 11, days: 31 }
            ]
        }

        function test_calendarRules(data) {
            make(new Date())
            compare(picker.daysInMonth(data.year, data.month), data.days)
            compare(picker.clampDay(data.year, data.month, 31), data.days)
            compare(picker.clampDay(data.year, data.month, 0), 1)
            compare(picker.clampDay(data.year, data.month, 15), 15)
        }

        function test_formatting() {
            make(new Date(2025, 2, 5, 9, 7, 45))
            compare(picker.padNumber(7), "07")
            compare(picker.padNumber(12), "12")
            compare(picker.formatDate(picker.value), "2025-03-05")
            compare(picker.formatDateTime(picker.value), "2025-03-05 09:07")
            compare(findChild(picker, "fieldText").text, "2025-03-05 09:07")
            picker.value = new Date(2026, 11, 31, 23, 59)
            compare(findChild(picker, "fieldText").text, "2026-12-31 23:59")
        }

        function test_timeFieldRules_data() {
            return [
                { tag: "one digit", text: "9", max: 23, typed: "9", committed: 9 },
                { tag: "too large", text: "25", max: 23, typed: "2", committed: 23 },
                { tag: "letters dropped", text: "a1b", max: 59, typed: "1", committed: 1 },
                { tag: "third digit dropped", text: "123", max: 59, typed: "12", committed: 12 },
                { tag: "minute 60", text: "60", max: 59, typed: "6", committed: 59 },
                { tag: "empty", text: "", max: 23, typed: "", committed: 14 }
            ]
        }

        function test_timeFieldRules(data) {
            compare(DateTimeRules.sanitizeTyped(data.text, data.max), data.typed)
            compare(DateTimeRules.committedValue(data.text, 0, data.max, 14), data.committed)
        }

        function test_openingSeedsFromValueAndCentres() {
            make(new Date(2024, 6, 14, 8, 5, 33, 120))
            openPopup()
            compare([popup.pendingYear, popup.pendingMonth, popup.pendingDay, popup.pendingHour, popup.pendingMinute],
                    [2024, 6, 14, 8, 5])
            compare(boxText("yearBox"), "2024")
            compare(boxText("monthBox"), "07")
            compare(boxText("dayBox"), "14")
            compare(control("hourField").text, "08")
            compare(control("minuteField").text, "05")
            compare(popup.x, Math.round((root.width - popup.width) / 2))
            compare(popup.y, Math.round((root.height - popup.height) / 2))
            verify(popup.modal)
        }

        function test_theOpenButtonOpensToo() {
            make(new Date(2024, 6, 14, 8, 5))
            openedSpy.clear()
            mouseClick(findChild(picker, "openButton"))
            openedSpy.wait()
        }

        function test_steppingClampsTheDay_data() {
            return [
                { tag: "31 Jan 2024, month up", value: new Date(2024, 0, 31), box: "monthBox", dir: 1, month: "02", day: "29" },
                { tag: "31 Jan 2025, month up", value: new Date(2025, 0, 31), box: "monthBox", dir: 1, month: "02", day: "28" },
                { tag: "29 Feb 2024, year up", value: new Date(2024, 1, 29), box: "yearBox", dir: 1, month: "02", day: "28" },
                { tag: "31 Mar 2025, month down", value: new Date(2025, 2, 31), box: "monthBox", dir: -1, month: "02", day: "28" },
                { tag: "month 12 up wraps, same year", value: new Date(2025, 11, 10), box: "monthBox", dir: 1, month: "01", day: "10", year: "2025" },
                { tag: "month 01 down wraps", value: new Date(2025, 0, 10), box: "monthBox", dir: -1, month: "12", day: "10", year: "2025" },
                { tag: "day 31 up wraps to 01", value: new Date(2025, 4, 31), box: "dayBox", dir: 1, month: "05", day: "01" },
                { tag: "day 01 down wraps to the last", value: new Date(2024, 1, 1), box: "dayBox", dir: -1, month: "02", day: "29" },
                { tag: "year 2099 stops", value: new Date(2099, 5, 1), box: "yearBox", dir: 1, month: "06", day: "01", year: "2099" },
                { tag: "year 2020 stops", value: new Date(2020, 5, 1), box: "yearBox", dir: -1, month: "06", day: "01", year: "2020" }
            ]
        }

        function test_steppingClampsTheDay(data) {
            make(data.value)
            openPopup()
            step(data.box, data.dir)
            compare(boxText("monthBox"), data.month)
            compare(boxText("dayBox"), data.day)
            compare(DateTimeRules.padNumber(popup.pendingDay), data.day)
            if (data.year)
                compare(boxText("yearBox"), data.year)
        }

        // Keys typed into the hour or minute field, then the field is left by
        // a click on the other one.
        function test_timeFieldTyping_data() {
            return [
                { tag: "hour 9", field: "hourField", keys: ["9"], whileTyping: "9", committed: 9, shown: "09" },
                { tag: "hour 25 refused", field: "hourField", keys: ["2", "5"], whileTyping: "2", committed: 2, shown: "02" },
                { tag: "hour 23", field: "hourField", keys: ["2", "3"], whileTyping: "23", committed: 23, shown: "23" },
                { tag: "letters ignored", field: "hourField", keys: ["a", "7"], whileTyping: "7", committed: 7, shown: "07" },
                { tag: "cleared restores", field: "hourField", keys: [Qt.Key_Backspace], whileTyping: "", committed: 16, shown: "16" },
                { tag: "minute 60 refused", field: "minuteField", keys: ["6", "0"], whileTyping: "6", committed: 6, shown: "06" },
                { tag: "minute 45", field: "minuteField", keys: ["4", "5"], whileTyping: "45", committed: 45, shown: "45" }
            ]
        }

        function test_timeFieldTyping(data) {
            make(new Date(2025, 2, 5, 16, 30))
            openPopup()
            const field = control(data.field)
            mouseClick(field)
            verify(field.activeFocus)
            for (const key of data.keys)
                keyClick(key)
            compare(field.text, data.whileTyping)
            const other = control(data.field === "hourField" ? "minuteField" : "hourField")
            mouseClick(other)
            verify(!field.activeFocus)
            compare(field.text, data.shown)
            compare(data.field === "hourField" ? popup.pendingHour : popup.pendingMinute, data.committed)
        }

        function test_typingCommitsDigitByDigitAndEnterCommits() {
            make(new Date(2025, 2, 5, 16, 30))
            openPopup()
            const hour = control("hourField")
            mouseClick(hour)
            keyClick("2")
            compare(popup.pendingHour, 2)
            keyClick("1")
            compare(popup.pendingHour, 21)
            keyClick(Qt.Key_Return)
            compare(hour.text, "21")
            verify(popup.visible)
        }

        function test_enteringAFieldShowsItsNumberUnpaddedAndSelected() {
            make(new Date(2025, 2, 5, 7, 30))
            openPopup()
            const hour = control("hourField")
            compare(hour.text, "07")
            mouseClick(hour)
            compare(hour.text, "7")
            compare(hour.selectedText, "7")
            keyClick("1")
            compare(hour.text, "1")
        }

        function test_confirmEmitsTheMinuteWithoutSeconds() {
            const value = new Date(2025, 2, 5, 9, 7, 45, 500)
            make(value)
            openPopup()
            mouseClick(control("confirmButton"))
            compare(selectedSpy.count, 1)
            const chosen = selectedSpy.signalArguments[0][0]
            compare(chosen.getFullYear(), 2025)
            compare(chosen.getMonth(), 2)
            compare(chosen.getDate(), 5)
            compare(chosen.getHours(), 9)
            compare(chosen.getMinutes(), 7)
            compare(chosen.getSeconds(), 0)
            compare(chosen.getMilliseconds(), 0)
            tryCompare(popup, "visible", false)
            compare(picker.value, value, "the picker never writes its value")
            compare(findChild(picker, "fieldText").text, "2025-03-05 09:07")
        }

        // "确定" tapped twice, the second tap while the pop-up closes: one
        // selection.
        function test_confirmActsOnce() {
            make(new Date(2025, 2, 5, 9, 7))
            openPopup()
            mouseClick(control("confirmButton"))
            mouseClick(control("confirmButton"))
            tryCompare(popup, "visible", false)
            compare(selectedSpy.count, 1)
            openPopup()
            mouseClick(control("confirmButton"))
            compare(selectedSpy.count, 2)
        }

        function test_confirmAfterEditsAndTheHostStoringItBack() {
            make(new Date(2024, 0, 31, 10, 0))
            picker.dateSelected.connect(date => picker.value = date)
            openPopup()
            step("monthBox", 1)
            mouseClick(control("minuteField"))
            keyClick("5")
            mouseClick(control("confirmButton"))
            tryCompare(popup, "visible", false)
            compare(findChild(picker, "fieldText").text, "2024-02-29 10:05")
        }

        function test_cancelPathsEmitNothing_data() {
            return [{ tag: "取消" }, { tag: "Escape" }, { tag: "press outside" }]
        }

        function test_cancelPathsEmitNothing(data) {
            make(new Date(2025, 5, 15, 12, 0))
            openPopup()
            step("monthBox", 1)
            mouseClick(control("day_3"))
            compare(popup.pendingDay, 3)
            if (data.tag === "取消")
                mouseClick(control("cancelButton"))
            else if (data.tag === "Escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 5, 5)
            tryCompare(popup, "visible", false)
            compare(selectedSpy.count, 0)
            compare(findChild(picker, "fieldText").text, "2025-06-15 12:00")
            openPopup()
            compare(boxText("monthBox"), "06")
            compare(popup.pendingDay, 15)
        }

        function test_dayCells() {
            make(new Date(2025, 5, 15, 12, 0))
            openPopup()
            const day20 = control("day_20")
            mouseMove(day20)
            compare(day20.color, picker.hoverColor)
            mouseClick(day20)
            compare(popup.pendingDay, 20)
            compare(day20.color, popup.Material.primary)
            verify(popup.visible)
            // June 2025 starts on a Sunday: the first row shows 26 to 31 May.
            const other = control("day_other_31")
            mouseMove(other)
            compare(other.color, Qt.color("transparent"))
            mouseClick(other)
            compare(popup.pendingDay, 20)
            compare(popup.pendingMonth, 5)
            compare(selectedSpy.count, 0)
        }

        function test_todayHasItsRing() {
            make(new Date())
            openPopup()
            const today = control("day_" + new Date().getDate())
            compare(today.border.width, 1)
            const other = control("day_" + (new Date().getDate() === 1 ? 2 : 1))
            compare(other.border.width, 0)
        }

        function test_weekStartsOnMonday() {
            make(new Date(2025, 5, 15))
            openPopup()
            const grid = control("monthGrid")
            compare(grid.locale.firstDayOfWeek, Locale.Monday)
            const names = Array.from(control("weekdayRow").contentItem.children, label => label.text).filter(name => name !== undefined)
            compare(names, ["周一", "周二", "周三", "周四", "周五", "周六", "周日"])
            // 1 June 2025 is a Sunday: the grid opens on Monday 26 May.
            const first = grid.contentItem.children[0]
            compare([first.day, first.month], [26, 4])
            compare(first.inCurrentMonth, false)
        }
    }
}
