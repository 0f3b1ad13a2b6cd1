.pragma library

// Reading stored settings. The store gives values back in whatever form it
// kept them (a number written today reads as the text "1" after a restart),
// so readers never trust the stored form.

// The whole-number conversion: the value taken as text, leading blanks
// skipped, an optional sign and the decimal digits that follow ("2.9" gives
// 2, "12abc" gives 12). NaN when the text has no such leading digits.
function wholeNumber(value) {
    if (value === null || value === undefined || typeof value === "boolean")
        return NaN;
    var match = /^\s*([+-]?\d+)/.exec(String(value));
    return match ? parseInt(match[1], 10) : NaN;
}

// The switch rule: true, "true", 1 and "1" are on; false, "false", 0 and "0"
// are off; anything else (other texts, compared exactly, other numbers, a
// missing value) gives the fallback.
function boolValue(value, fallback) {
    if (value === true || value === "true" || value === 1 || value === "1")
        return true;
    if (value === false || value === "false" || value === 0 || value === "0")
        return false;
    return fallback;
}

// Copies per label: at least 1, and at most what the settings dialog lets
// anyone enter.
var MaxPrintCopies = 9999;

function printCopies(value) {
    var n = wholeNumber(value);
    if (isNaN(n) || n < 1)
        return 1;
    return Math.min(n, MaxPrintCopies);
}

// The weight unit setting: 0 (公斤) or 1 (斤); anything else reads as 0.
function weightUnitIndex(value) {
    var n = wholeNumber(value);
    return n === 1 ? 1 : 0;
}
