.pragma library
.import "../../../WeighProtocol.js" as WeighProtocol
.import "../../../js/SettingValues.js" as SettingValues

// The device parameter form's rules: the entries of its fields, how a device
// echo maps onto a field, the read-back's sequence of queries and how an
// awaited answer is found in the received text.

var decimalPlaces = [1, 2, 3];
var uploadRates = [5, 10, 20, 30];
var outputFormats = [1, 2, 3, 4];
var divisions = [1, 2, 3, 5, 10, 20, 30, 50];
var zeroTracking = [0, 0.5, 1, 1.5, 2, 2.5, 3];
var baudRates = [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600, 1000000];
var defaultBaudRate = 115200;

function _text(value) {
    return value === undefined || value === null ? "" : String(value);
}

// The integer at the start of the text (blanks and a sign allowed); NaN when
// the text does not start with one.
function leadingInteger(value) {
    return SettingValues.wholeNumber(value);
}

// The decimal number at the start of the text, without an exponent.
function leadingDecimal(value) {
    var match = /^\s*([+-]?(?:\d+(?:\.\d*)?|\.\d+))/.exec(_text(value));
    return match ? parseFloat(match[1]) : NaN;
}

// Whole kilograms for "AT+CAPA=": only a text that starts with an integer of
// at least 1 (and small enough to be written digit for digit) has one; a
// full scale of 0 would leave the device unable to weigh.
function fullScaleKg(text) {
    var kg = leadingInteger(text);
    return kg >= 1 && kg < 1e15 ? kg : NaN;
}

// The form holds each rate as an int: a longer one would be held cut to
// another number and later sent to the device as that port's rate.
var maxHeldBaudRate = 2147483647;

// {usart1, usart2} of an answer "1,<rate>;2,<rate>", else null (also when a
// rate is too large to be held).
function parseBaudEcho(valueText) {
    var match = /^1\s*,\s*(\d+)\s*;\s*2\s*,\s*(\d+)$/.exec(_text(valueText).trim());
    if (!match)
        return null;
    var usart1 = parseInt(match[1], 10);
    var usart2 = parseInt(match[2], 10);
    return usart1 <= maxHeldBaudRate && usart2 <= maxHeldBaudRate ? { usart1: usart1, usart2: usart2 } : null;
}

function _entry(param, index, value) {
    return { param: param, index: index, value: value };
}

function _listed(param, list, n, fallbackIndex) {
    var index = list.indexOf(n);
    return index >= 0 ? _entry(param, index, n) : _entry(param, fallbackIndex, list[fallbackIndex]);
}

// What the echo of `key` shows and applies: {param, value} with `index` (the
// drop-down entry), `text` (the full-scale field), `checked` (a switch) or
// `baud` ({usart1, usart2}). Null for a key the form does not read, and for a
// baud answer of another shape.
function deviceEcho(key, valueText) {
    var text = _text(valueText).trim();
    var n = leadingInteger(text);
    switch (key) {
    case "UNIT":
        return n === 1 ? _entry("unit", 1, 1) : _entry("unit", 0, 0);
    case "DEC":
        return _listed("decimalPlaces", decimalPlaces, n, 1);
    case "CAPA":
        return { param: "fullScaleKg", text: text, value: text };
    case "FILTER":
        return _listed("filterStrength", [0, 1, 2, 3], n, 0);
    case "SAMPLERT":
        return _listed("sampleRate", [0, 1], n, 0);
    case "REPORTRT": {
        var rate = uploadRates.indexOf(n);
        return rate >= 0 ? _entry("uploadRate", rate, rate) : _entry("uploadRate", 1, 1);
    }
    case "PRINTX":
        return _listed("outputFormat", outputFormats, n, 0);
    case "DIV": {
        if (isNaN(n))
            return _entry("divisionValue", 5, 20);
        var division = divisions.indexOf(n);
        return _entry("divisionValue", division >= 0 ? division : 1, n);
    }
    case "ZTRACK": {
        var range = leadingDecimal(text);
        if (isNaN(range))
            return _entry("zeroTracking", 0, 0);
        var tracked = zeroTracking.indexOf(range);
        return _entry("zeroTracking", tracked >= 0 ? tracked : 0, range);
    }
    case "OPENC":
        return { param: "powerOnZero", checked: n === 1, value: n === 1 };
    case "BAUD": {
        var baud = parseBaudEcho(text);
        return baud ? { param: "baudRate", baud: baud } : null;
    }
    }
    return null;
}

// The read-back: automatic upload off first, then one query per parameter.
function readbackSteps(ending) {
    var steps = [{ cmd: WeighProtocol.autoSet(false, ending), expect: { kind: "ok" } }];
    var queries = [
        ["UNIT", WeighProtocol.unitQuery], ["DEC", WeighProtocol.decQuery],
        ["CAPA", WeighProtocol.capaQuery], ["FILTER", WeighProtocol.filterQuery],
        ["SAMPLERT", WeighProtocol.samplertQuery], ["REPORTRT", WeighProtocol.reportrtQuery],
        ["PRINTX", WeighProtocol.printxQuery], ["DIV", WeighProtocol.divQuery],
        ["ZTRACK", WeighProtocol.ztrackQuery], ["OPENC", WeighProtocol.opencQuery],
        ["BAUD", WeighProtocol.baudQuery]
    ];
    for (var i = 0; i < queries.length; ++i)
        steps.push({ cmd: queries[i][1](ending), expect: { kind: "echo", key: queries[i][0] } });
    return steps;
}

var scanTailLength = 2048;

// The awaited answer in the newest complete lines of the received text: true
// for "OK", the value of the awaited key's echo, or null. A line still being
// received (no CR or LF after it yet) is not looked at; the newest match wins.
function scanTailForExpected(receivedText, expect) {
    var text = _text(receivedText);
    if (!expect || text.length === 0)
        return null;
    var tail = text.length > scanTailLength ? text.slice(text.length - scanTailLength) : text;
    var last = tail.charAt(tail.length - 1);
    var pieces = tail.split(/[\r\n]+/);
    var from = (last === "\r" || last === "\n") ? pieces.length - 1 : pieces.length - 2;
    for (var i = from; i >= 0; --i) {
        if (pieces[i].trim().length === 0)
            continue;
        var reply = WeighProtocol.parseLine(pieces[i]);
        if (!reply)
            continue;
        if (expect.kind === "ok" && reply.kind === "ok")
            return true;
        if (expect.kind === "echo" && reply.kind === "echo" && reply.key === expect.key)
            return reply.value;
    }
    return null;
}
