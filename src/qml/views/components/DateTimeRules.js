.pragma library

// Calendar and time-field rules of the date-time picker. Months count from 0
// (January) as in Date.

function daysInMonth(year, month) {
    // Day 0 of the following month is the last day of this one; month 11
    // rolls over into January of the next year.
    const date = new Date(2000, 0, 1)
    date.setFullYear(year, month + 1, 0)
    return date.getDate()
}

function clampDay(year, month, day) {
    return Math.max(1, Math.min(day, daysInMonth(year, month)))
}

function padNumber(number) {
    return number < 10 ? "0" + number : String(number)
}

function formatDate(dateValue) {
    return dateValue.getFullYear() + "-" + padNumber(dateValue.getMonth() + 1)
            + "-" + padNumber(dateValue.getDate())
}

function formatDateTime(dateValue) {
    return formatDate(dateValue) + " " + padNumber(dateValue.getHours())
            + ":" + padNumber(dateValue.getMinutes())
}

// "yyyy-MM-dd HH:mm:ss", local time, 24-hour clock; milliseconds are dropped.
function formatDateTimeSeconds(dateValue) {
    return formatDateTime(dateValue) + ":" + padNumber(dateValue.getSeconds())
}

// A local Date to the minute; seconds and milliseconds are 0.
function makeDate(year, month, day, hour, minute) {
    const date = new Date(2000, 0, 1, 0, 0, 0, 0)
    date.setFullYear(year, month, day)
    date.setHours(hour, minute, 0, 0)
    return date
}

// The digits of a time field's text, at most the first two.
function normalizeDigits(text) {
    return String(text).replace(/[^0-9]/g, "").substring(0, 2)
}

// What a time field keeps of an edit: its digits, the last one dropped when
// they make a number above the field's maximum.
function sanitizeTyped(text, maximum) {
    const digits = normalizeDigits(text)
    if (digits !== "" && Number(digits) > maximum)
        return digits.substring(0, digits.length - 1)
    return digits
}

// The value a time field commits when it is left: its number clamped into
// range, or the current value when it holds no digit.
function committedValue(text, minimum, maximum, current) {
    const digits = normalizeDigits(text)
    if (digits === "")
        return current
    return Math.max(minimum, Math.min(maximum, Number(digits)))
}
