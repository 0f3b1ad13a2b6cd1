.pragma library

// Amounts, weights and prices as the station shows, stores and prints them:
// fixed point, exactly two decimals, "." as the point, no grouping, an exact
// tie rounded away from zero (0.125 gives "0.13", -0.125 gives "-0.13").

// Integer digits an amount may have. With its two decimals that is fifteen
// significant digits, all that a double holds exactly; it also keeps every
// amount far below 1e21, where fixed-point formatting turns into exponent
// notation ("1e+21") that no label or log row may carry.
var MaxIntegerDigits = 13;
var Limit = 1e13;

// A value read as a number; anything that is not a finite number counts as 0.
function toNumber(value) {
    if (value === null || value === undefined)
        return 0;
    var n = Number(value);
    return isFinite(n) ? n : 0;
}

// Whether the value, rounded to the hundredth, has at most MaxIntegerDigits
// integer digits.
function fits(value) {
    var n = Number(value);
    if (value === null || value === undefined || !isFinite(n))
        return false;
    return Math.abs(Number(n.toFixed(2))) < Limit;
}

// The two-decimal text of a value read as a number (not a number: "0.00").
// A value that does not fit gives an empty text: callers refuse such values
// before they store or print anything.
function format(value) {
    var n = toNumber(value);
    if (!fits(n))
        return "";
    return n.toFixed(2);
}
