.pragma library
.import "TwoDecimals.js" as TwoDecimals

// The text of a cell edited on the numeric keypad, one key at a time. Shared
// by every screen that edits numbers on the keypad pop-up.

function _integerDigits(text) {
    var dot = text.indexOf(".");
    return dot < 0 ? text.length : dot;
}

// Appends the digit (0 to 9). A digit that would give the integer part more
// digits than an amount can hold is refused: the text stays as it was.
// Decimals are not limited; they are rounded when the cell is committed.
function appendDigit(text, digit) {
    var current = text === null || text === undefined ? "" : String(text);
    var d = Number(digit);
    if (digit === null || digit === undefined || digit === "" || !(d >= 0 && d <= 9) || Math.floor(d) !== d)
        return current;
    if (current.indexOf(".") < 0 && _integerDigits(current) >= TwoDecimals.MaxIntegerDigits)
        return current;
    return current + String(d);
}

// "0." on an empty text; nothing when the text already has a point.
function appendDot(text) {
    var current = text === null || text === undefined ? "" : String(text);
    if (current.indexOf(".") >= 0)
        return current;
    return current.length === 0 ? "0." : current + ".";
}

function backspace(text) {
    var current = text === null || text === undefined ? "" : String(text);
    return current.slice(0, -1);
}
