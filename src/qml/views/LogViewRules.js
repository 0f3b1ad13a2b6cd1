.pragma library
.import "components/DateTimeRules.js" as DateTimeRules
.import "../js/TwoDecimals.js" as TwoDecimals

// The rules of the log viewer that need no screen: the time-range presets,
// the database's date-time text, the table's column widths and alignment,
// and the texts a log row shows. Dates are local JavaScript Dates.

// The presets in the order of their buttons; "custom" (a query of the range
// the pickers show) is not a button.
var presets = [
    { key: "today", label: "今天", width: 84 },
    { key: "yesterday", label: "昨天", width: 84 },
    { key: "week", label: "最近一周", width: 110 },
    { key: "all", label: "全部", width: 84 }
];

var weekMilliseconds = 7 * 24 * 60 * 60 * 1000;

// The page lists at most this many entries per load, the newest of the range.
var pageSize = 500;

function padNumber(number) {
    return DateTimeRules.padNumber(number);
}

// "yyyy-MM-dd HH:mm:ss", the form the log stores; milliseconds are dropped.
function formatDateTime(dateValue) {
    return DateTimeRules.formatDateTimeSeconds(dateValue);
}

function cloneDate(dateValue) {
    return new Date(dateValue.getTime());
}

function startOfDay(dateValue) {
    var date = cloneDate(dateValue);
    date.setHours(0, 0, 0, 0);
    return date;
}

function endOfDay(dateValue) {
    var date = cloneDate(dateValue);
    date.setHours(23, 59, 59, 999);
    return date;
}

// The range a preset sets, from one reading of the clock: { start, end,
// openRange }. With openRange the load has no bounds although the pickers
// show start and end. An unknown key gives null: the range stays as it is.
function presetRange(presetKey, now) {
    switch (presetKey) {
    case "today":
        return { start: startOfDay(now), end: cloneDate(now), openRange: false };
    case "yesterday": {
        // Calendar fields, not 24 hours back: across month and year ends
        // and on days that are not 24 hours long alike.
        var day = startOfDay(now);
        day.setDate(day.getDate() - 1);
        return { start: day, end: endOfDay(day), openRange: false };
    }
    case "week":
        return { start: new Date(now.getTime() - weekMilliseconds), end: cloneDate(now), openRange: false };
    case "all":
        return { start: startOfDay(now), end: cloneDate(now), openRange: true };
    default:
        return null;
    }
}

// The bounds handed to the database: empty texts leave a side open.
function bounds(startDate, endDate, openRange) {
    if (openRange)
        return { startAt: "", endAt: "" };
    return { startAt: formatDateTime(startDate), endAt: formatDateTime(endDate) };
}

function columnWidth(weights, index, availableWidth) {
    var total = 0;
    for (var i = 0; i < weights.length; ++i)
        total += weights[i];
    if (!(total > 0))
        return 0;
    return availableWidth * weights[index] / total;
}

// The name (first) and date (last) columns read from the left; the numbers
// and the type are centred.
function leftAligned(index, columnCount) {
    return index === 0 || index === columnCount - 1;
}

function _text(value) {
    return value === undefined || value === null ? "" : String(value);
}

// The model entry of one log row; every value a text, numbers with two
// decimals ("0.00" for a missing value).
function entryRow(item) {
    var row = item ? item : {};
    return {
        name: _text(row.Name),
        weight: TwoDecimals.format(row.Weight),
        unit: _text(row.Unit),
        unitPrice: TwoDecimals.format(row.UnitPrice),
        totalAmount: TwoDecimals.format(row.TotalAmount),
        type: _text(row.Type),
        occurredAt: _text(row.OccurredAt)
    };
}

// What a load shows of the database's answer: the listed items and the
// number of all matching entries.
function pageContent(payload) {
    var items = payload && payload.Data ? payload.Data : [];
    var total = payload && payload.Total !== undefined ? Number(payload.Total) : items.length;
    return { items: items, total: isFinite(total) ? total : items.length };
}
