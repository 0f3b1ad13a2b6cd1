import QtQuick
import QtTest
import Tarvos

// The log viewer's rules as plain functions: the presets' ranges from one
// reading of the clock, the bounds handed to the database, column widths and
// alignment, and the texts of a row.
TestCase {
    name: "LogViewRules"

    function text(date) { return LogViewRules.formatDateTime(date) }

    function test_formatDateTime_data() {
        return [
            { tag: "padded fields", date: new Date(2024, 2, 1, 9, 5, 7, 999), text: "2024-03-01 09:05:07" },
            { tag: "two-digit fields", date: new Date(2025, 11, 31, 23, 59, 59), text: "2025-12-31 23:59:59" },
            { tag: "midnight", date: new Date(2024, 0, 1, 0, 0, 0), text: "2024-01-01 00:00:00" }
        ]
    }

    function test_formatDateTime(data) {
        compare(text(data.date), data.text)
        compare(LogViewRules.padNumber(7), "07")
        compare(LogViewRules.padNumber(10), "10")
    }

    function test_presetRanges_data() {
        const now = new Date(2024, 2, 1, 9, 5, 7, 250)
        return [
            { tag: "today", key: "today", now: now,
              start: "2024-03-01 00:00:00", end: "2024-03-01 09:05:07", open: false },
            { tag: "yesterday across a leap February", key: "yesterday", now: now,
              start: "2024-02-29 00:00:00", end: "2024-02-29 23:59:59", open: false },
            { tag: "yesterday across a year", key: "yesterday", now: new Date(2024, 0, 1, 0, 0, 1),
              start: "2023-12-31 00:00:00", end: "2023-12-31 23:59:59", open: false },
            { tag: "yesterday on the first of a 30-day month's successor", key: "yesterday",
              now: new Date(2025, 4, 1, 12, 0, 0),
              start: "2025-04-30 00:00:00", end: "2025-04-30 23:59:59", open: false },
            { tag: "week is 168 hours, not midnights", key: "week", now: now,
              start: "2024-02-23 09:05:07", end: "2024-03-01 09:05:07", open: false },
            { tag: "all shows today, loads everything", key: "all", now: now,
              start: "2024-03-01 00:00:00", end: "2024-03-01 09:05:07", open: true }
        ]
    }

    function test_presetRanges(data) {
        const range = LogViewRules.presetRange(data.key, data.now)
        compare(text(range.start), data.start)
        compare(text(range.end), data.end)
        compare(range.openRange, data.open)
        verify(range.end !== data.now, "the range owns its dates")
        const bounds = LogViewRules.bounds(range.start, range.end, range.openRange)
        compare([bounds.startAt, bounds.endAt], data.open ? ["", ""] : [data.start, data.end])
    }

    function test_presetMilliseconds() {
        const now = new Date(2024, 2, 1, 9, 5, 7, 250)
        compare(LogViewRules.presetRange("week", now).start.getTime(), now.getTime() - 168 * 3600 * 1000)
        compare(LogViewRules.presetRange("yesterday", now).end.getMilliseconds(), 999)
        compare(LogViewRules.presetRange("today", now).start.getMilliseconds(), 0)
        compare(LogViewRules.presetRange("custom", now), null)
        compare(now.getTime(), new Date(2024, 2, 1, 9, 5, 7, 250).getTime(), "now is not changed")
    }

    function test_presetButtons() {
        compare(LogViewRules.presets.map(p => p.key), ["today", "yesterday", "week", "all"])
        compare(LogViewRules.presets.map(p => p.label), ["今天", "昨天", "最近一周", "全部"])
        compare(LogViewRules.presets.map(p => p.width), [84, 84, 110, 84])
    }

    function test_columns() {
        const weights = [1.4, 1, 1, 1, 1, 1, 1.6]
        const widths = weights.map((w, i) => LogViewRules.columnWidth(weights, i, 800))
        compare(widths, [140, 100, 100, 100, 100, 100, 160])
        compare(LogViewRules.columnWidth([0, 0], 1, 800), 0)
        compare(LogViewRules.columnWidth([], 0, 800), 0)
        const left = [0, 1, 2, 3, 4, 5, 6].map(i => LogViewRules.leftAligned(i, 7))
        compare(left, [true, false, false, false, false, false, true])
    }

    function test_entryRow_data() {
        return [
            { tag: "stored numbers", item: { Name: "苹果", Weight: 1.5, Unit: "斤", UnitPrice: 12,
                                             TotalAmount: 18, Type: "称重", OccurredAt: "2024-03-01 08:00:00" },
              row: { name: "苹果", weight: "1.50", unit: "斤", unitPrice: "12.00", totalAmount: "18.00",
                     type: "称重", occurredAt: "2024-03-01 08:00:00" } },
            { tag: "tie rounds away from zero", item: { Weight: 0.125, UnitPrice: "2.675", TotalAmount: -0.125 },
              row: { name: "", weight: "0.13", unit: "", unitPrice: "2.67", totalAmount: "-0.13",
                     type: "", occurredAt: "" } },
            { tag: "missing, null, empty and no number", item: { Name: null, Weight: "", UnitPrice: null, TotalAmount: "abc" },
              row: { name: "", weight: "0.00", unit: "", unitPrice: "0.00", totalAmount: "0.00",
                     type: "", occurredAt: "" } },
            { tag: "missing item", item: undefined,
              row: { name: "", weight: "0.00", unit: "", unitPrice: "0.00", totalAmount: "0.00",
                     type: "", occurredAt: "" } },
            { tag: "markup stays text", item: { Name: "<b>鱼</b>" },
              row: { name: "<b>鱼</b>", weight: "0.00", unit: "", unitPrice: "0.00", totalAmount: "0.00",
                     type: "", occurredAt: "" } }
        ]
    }

    function test_entryRow(data) {
        compare(LogViewRules.entryRow(data.item), data.row)
    }

    function test_pageContent() {
        const items = [{ Name: "a" }, { Name: "b" }]
        compare(LogViewRules.pageContent({ Total: 1234, Data: items }).total, 1234)
        compare(LogViewRules.pageContent({ Total: "7", Data: items }).total, 7)
        compare(LogViewRules.pageContent({ Data: items }).total, 2)
        compare(LogViewRules.pageContent({ Total: 0 }).items, [])
        compare(LogViewRules.pageContent(undefined).total, 0)
    }
}
