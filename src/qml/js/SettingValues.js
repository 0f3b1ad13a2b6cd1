.pragma library

// How screens read what they stored in SettingsStore. The storage may give a
// value back in another form than it was written in (an int as the text "1"
// after a restart), so readers never trust the stored form.

// The whole number at the start of a value's text: leading blanks skipped, an
// optional sign and the digits after it ("2.9" -> 2, "12abc" -> 12, 7.8 -> 7).
// `fallback` (NaN when not given) when the text does not start with digits.
function wholeNumber(value, fallback) {
    var number = parseInt(String(value), 10);
    if (isNaN(number))
        return fallback === undefined ? NaN : fallback;
    return number;
}

// true, "true", 1 and "1" read as true; false, "false", 0 and "0" as false;
// anything else (absent, "yes", 2) as `defaultValue`.
function boolValue(value, defaultValue) {
    if (value === true || value === "true" || value === 1 || value === "1")
        return true;
    if (value === false || value === "false" || value === 0 || value === "0")
        return false;
    return defaultValue;
}
