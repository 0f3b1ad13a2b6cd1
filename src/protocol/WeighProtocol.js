.pragma library

// The load-cell sensor's serial protocol: AT command builders and the parsers
// of its replies and weights. Pure functions over text; the port is
// SerialPortManager's business.

var LineEnding = {
    CR: "\r",
    CRLF: "\r\n",
    BANG: "!"
};

// ---------------------------------------------------------------------------
// Commands

function _normaliseEnding(ending) {
    if (ending === LineEnding.BANG)
        return LineEnding.BANG;
    if (ending === LineEnding.CRLF)
        return LineEnding.CRLF;
    return LineEnding.CR;
}

function encodeCommand(command, ending) {
    var end = _normaliseEnding(ending);
    var text = (command === null || command === undefined) ? "" : String(command).trim();
    if (text.length === 0)
        return "";
    if (end === LineEnding.BANG)
        return text.charAt(text.length - 1) === "!" ? text : text + "!";
    return text + end;
}

function _intOr(value, fallback) {
    var n = parseInt(value, 10);
    return isNaN(n) ? fallback : n;
}

function _flag(enabled) {
    return enabled ? 1 : 0;
}

function at(ending) { return encodeCommand("AT", ending); }
function versionQuery(ending) { return encodeCommand("AT+VERSION?", ending); }
function zero(ending) { return encodeCommand("AT+ZERO", ending); }
function weightQuery(ending) { return encodeCommand("AT+WEI", ending); }

function unitSet(unitMode, ending) {
    var mode = _intOr(unitMode, 0);
    return encodeCommand("AT+UNIT=" + (mode === 1 ? 1 : 0), ending);
}
function unitQuery(ending) { return encodeCommand("AT+UNIT?", ending); }

function autoSet(enabled, ending) { return encodeCommand("AT+AUTO=" + _flag(enabled), ending); }
function autoQuery(ending) { return encodeCommand("AT+AUTO?", ending); }

function snQuery(ending) { return encodeCommand("AT+SN", ending); }

function opencSet(enabled, ending) { return encodeCommand("AT+OPENC=" + _flag(enabled), ending); }
function opencQuery(ending) { return encodeCommand("AT+OPENC?", ending); }

function zcal(ending) { return encodeCommand("AT+ZCAL", ending); }
function wcalSet(weightValue, ending) { return encodeCommand("AT+WCAL=" + _intOr(weightValue, 0), ending); }
function wcalQuery(ending) { return encodeCommand("AT+WCAL?", ending); }

function divSet(stepGram, ending) { return encodeCommand("AT+DIV=" + _intOr(stepGram, 0), ending); }
function divQuery(ending) { return encodeCommand("AT+DIV?", ending); }

function capaSet(maxKg, ending) { return encodeCommand("AT+CAPA=" + _intOr(maxKg, 0), ending); }
function capaQuery(ending) { return encodeCommand("AT+CAPA?", ending); }

function decSet(decimalDigits, ending) { return encodeCommand("AT+DEC=" + _intOr(decimalDigits, 0), ending); }
function decQuery(ending) { return encodeCommand("AT+DEC?", ending); }

function tare(ending) { return encodeCommand("AT+TARE", ending); }
function qtarQuery(ending) { return encodeCommand("AT+QTAR", ending); }

function filterSet(level, ending) { return encodeCommand("AT+FILTER=" + _intOr(level, 0), ending); }
function filterQuery(ending) { return encodeCommand("AT+FILTER?", ending); }

function ztrackSet(range, ending) {
    var n = parseFloat(range);
    return encodeCommand("AT+ZTRACK=" + String(isNaN(n) ? 0 : n), ending);
}
function ztrackQuery(ending) { return encodeCommand("AT+ZTRACK?", ending); }

function printxSet(format, ending) { return encodeCommand("AT+PRINTX=" + _intOr(format, 0), ending); }
function printxQuery(ending) { return encodeCommand("AT+PRINTX?", ending); }

function samplertSet(mode, ending) { return encodeCommand("AT+SAMPLERT=" + _intOr(mode, 0), ending); }
function samplertQuery(ending) { return encodeCommand("AT+SAMPLERT?", ending); }

function reportrtSet(rate, ending) { return encodeCommand("AT+REPORTRT=" + _intOr(rate, 0), ending); }
function reportrtQuery(ending) { return encodeCommand("AT+REPORTRT?", ending); }

function baudSet(usart1, usart2, ending) {
    return encodeCommand("AT+BAUD=1," + _intOr(usart1, 115200) + ";2," + _intOr(usart2, 115200), ending);
}
function baudQuery(ending) { return encodeCommand("AT+BAUD?", ending); }

function channelSet(channelText, ending) {
    var text = (channelText === null || channelText === undefined) ? "" : String(channelText).trim();
    return encodeCommand("AT+CHANNEL=" + text, ending);
}
function channelQuery(ending) { return encodeCommand("AT+CHANNEL?", ending); }

function _debugKey(key) {
    var text = (key === null || key === undefined) ? "" : String(key).trim();
    return text.length > 0 ? text : "DEBUGL";
}
function debugSet(enabled, ending, key) {
    return encodeCommand("AT+" + _debugKey(key) + "=" + _flag(enabled), ending);
}
function debugQuery(ending, key) { return encodeCommand("AT+" + _debugKey(key) + "?", ending); }

// ---------------------------------------------------------------------------
// Weights and replies

function _fractionDigitsOf(weightText) {
    var text = String(weightText).trim();
    var dot = text.lastIndexOf(".");
    return dot < 0 ? 0 : text.length - dot - 1;
}

function _makeWeightFrame(weightValue, options) {
    var o = options || {};
    var weight = Number(weightValue);
    var digits = o.fractionDigits;
    if (digits === undefined || digits === null)
        digits = _fractionDigitsOf(o.weightText !== undefined && o.weightText !== null ? o.weightText : weight);
    return {
        kind: "weight",
        status: o.status ? String(o.status) : "",
        weight: isNaN(weight) ? 0 : weight,
        stable: !!o.stable,
        stableSupported: o.stableSupported !== false,
        overload: !!o.overload,
        raw: o.raw ? String(o.raw) : "",
        fractionDigits: digits
    };
}

var _nativeLinePattern = /^([A-Za-z]{2})\s*([-+]?\d+(?:\.\d+)?),\s*([01]),\s*([01])\s*$/;
var _sgLinePattern = /^([sw])([ng])([\-\d.]{7})(kg|jin)$/i;
var _plainNumberPattern = /^[-+]?\d+(?:\.\d+)?$/;

function _parseNativeWeightLine(line) {
    var m = _nativeLinePattern.exec(line);
    if (!m)
        return null;
    var weight = parseFloat(m[2]);
    if (isNaN(weight))
        return null;
    return _makeWeightFrame(weight, {
        status: m[1].toUpperCase(),
        stable: m[3] === "1",
        overload: m[4] === "1",
        raw: line,
        weightText: m[2]
    });
}

var _sgOverloadField = "-------";

function _parseShouhengWeightLine(line) {
    var m = _sgLinePattern.exec(line);
    if (!m)
        return null;
    // A field of dashes is how the scale shows an overload: a reading with no
    // weight, never a reason to fall back to the weight before it.
    if (m[3] === _sgOverloadField) {
        return _makeWeightFrame(0, {
            status: "SG",
            stable: false,
            overload: true,
            raw: line,
            fractionDigits: 0
        });
    }
    var weight = parseFloat(m[3]);
    if (isNaN(weight))
        return null;
    return _makeWeightFrame(weight, {
        status: "SG",
        stable: m[1].toLowerCase() === "s",
        overload: false,
        raw: line,
        weightText: m[3]
    });
}

function _parsePlainAsciiWeightLine(line) {
    if (!_plainNumberPattern.test(line))
        return null;
    var weight = parseFloat(line);
    if (isNaN(weight))
        return null;
    return _makeWeightFrame(weight, {
        status: "ASCII",
        stable: false,
        stableSupported: false,
        overload: false,
        raw: line,
        weightText: line
    });
}

// Every weight line ends in a digit (native, bare) or in the unit's last
// letter (SG: kg, jin): a cheap test that spares the patterns most replies.
function _mayBeWeightLine(text) {
    var last = text.charCodeAt(text.length - 1);
    return (last >= 0x30 && last <= 0x39) || last === 0x67 || last === 0x47 || last === 0x6E || last === 0x4E;
}

// A native line whose status letters are "SN" reads as a serial number in
// parseLine, which tells serial numbers apart before weights.
function _parseNativeWeightLineNotSerial(text) {
    var frame = _parseNativeWeightLine(text);
    return frame && frame.status !== "SN" ? frame : null;
}

// Weights only, as parseLine would read them: OK, version and echo replies
// never match these patterns, and a serial number is ruled out above.
function _parseWeightLine(text) {
    if (!_mayBeWeightLine(text))
        return null;
    return _parseNativeWeightLineNotSerial(text) || _parseShouhengWeightLine(text)
            || _parsePlainAsciiWeightLine(text);
}

// Native and SG lines carry their own end; only these may be read from a
// line that is still arriving or cut off.
function _parseSelfDelimitedWeightLine(text) {
    if (!_mayBeWeightLine(text))
        return null;
    return _parseNativeWeightLineNotSerial(text) || _parseShouhengWeightLine(text);
}

function _cleanLine(line) {
    if (line === null || line === undefined)
        return "";
    return String(line).replace(/[\r\n]/g, "").trim();
}

function parseLine(line) {
    var text = _cleanLine(line);
    if (text.length === 0)
        return null;
    if (text === "OK")
        return { kind: "ok", raw: text };
    if (/^V\d+(?:\.\d+)*$/i.test(text))
        return { kind: "version", version: text, raw: text };
    var sn = /^SN\s*(.+)$/i.exec(text);
    if (sn && !_parseShouhengWeightLine(text))
        return { kind: "sn", sn: sn[1].trim(), raw: text };
    var echo = /^AT\+([A-Z]+)\s*=\s*(.+)$/i.exec(text);
    if (echo)
        return { kind: "echo", key: echo[1].toUpperCase(), value: echo[2].trim(), raw: text };
    var weight = _parseWeightLine(text);
    if (weight)
        return weight;
    return { kind: "text", text: text, raw: text };
}

// The 16-byte frame: 01 02, status, sign, six weight characters, "kg", block
// check, 03 04, status byte. The check covers offsets 2-11 and the status byte
// at offset 15, which comes after the check character itself.
function _frameCheck(statusChar, sign, field, statusByte) {
    var x = statusChar.charCodeAt(0) ^ sign.charCodeAt(0) ^ 0x6B ^ 0x67 ^ statusByte;
    for (var i = 0; i < field.length; ++i)
        x ^= field.charCodeAt(i);
    return x & 0xFF;
}

function _frameResult(statusChar, sign, field, checkCode, statusByte, raw) {
    if (_frameCheck(statusChar, sign, field, statusByte) !== (checkCode & 0xFF))
        return null;
    var number = field.trim();
    var weight = parseFloat((sign === "-" ? "-" : "") + number);
    if (isNaN(weight))
        return null;
    // Decimals are counted on the trimmed number: blanks that pad the field
    // after the number are not decimal places.
    var dot = number.indexOf(".");
    return _makeWeightFrame(weight, {
        status: statusChar,
        stable: statusChar === "S",
        overload: statusChar === "F" || (statusByte & 0x40) !== 0,
        raw: raw,
        fractionDigits: dot < 0 ? 0 : number.length - dot - 1
    });
}

function _parseDingjianWeightFrame(text, startIndex) {
    var s = startIndex;
    if (s < 0 || s + 16 > text.length)
        return null;
    if (text.charCodeAt(s) !== 0x01 || text.charCodeAt(s + 1) !== 0x02
            || text.charCodeAt(s + 10) !== 0x6B || text.charCodeAt(s + 11) !== 0x67
            || text.charCodeAt(s + 13) !== 0x03 || text.charCodeAt(s + 14) !== 0x04)
        return null;
    return _frameResult(text.charAt(s + 2), text.charAt(s + 3), text.substr(s + 4, 6),
                        text.charCodeAt(s + 12), text.charCodeAt(s + 15) & 0xFF,
                        text.substr(s, 16));
}

// In the display text a byte outside printable ASCII, TAB, LF and CR reads as
// "[HH]"; the check character and the status byte can be either, so both
// forms are accepted (an overloaded scale's 0x40 status byte reads "@").
var _decoratedFrameAt =
        /\[01\]\[02\]([FSU])([ -])([0-9.]{6})kg(\[[0-9A-Fa-f]{2}\]|[\s\S])\[03\]\[04\](\[[0-9A-Fa-f]{2}\]|[\s\S])/y;

function _renderedByteCode(token) {
    return token.length === 4 ? parseInt(token.substr(1, 2), 16) : token.charCodeAt(0);
}

// The newest rendered frame at or after floor, with end set to the index after
// it. Only that one is examined: when its check fails the answer is null, an
// older frame is not tried.
function _parseDecoratedDingjianWeightFrame(text, floor) {
    var lowest = floor > 0 ? floor : 0;
    // A forward search is much cheaper than a backward one that finds nothing.
    if (text.indexOf("[01][02]", lowest) < 0)
        return null;
    var start = text.lastIndexOf("[01][02]");
    while (start >= lowest) {
        _decoratedFrameAt.lastIndex = start;
        var m = _decoratedFrameAt.exec(text);
        if (m) {
            var frame = _frameResult(m[1], m[2], m[3], _renderedByteCode(m[4]), _renderedByteCode(m[5]), m[0]);
            return frame ? { frame: frame, end: start + m[0].length } : null;
        }
        if (start === 0)
            break;
        start = text.lastIndexOf("[01][02]", start - 1);
    }
    return null;
}

// The newest raw frame at or after floor whose check holds, with its end.
function _latestRawFrame(text, floor) {
    if (text.indexOf("\x01", floor) < 0)
        return null;
    var start = text.lastIndexOf("\x01\x02", text.length - 16);
    while (start >= floor) {
        var frame = _parseDingjianWeightFrame(text, start);
        if (frame)
            return { frame: frame, end: start + 16 };
        if (start === 0)
            break;
        start = text.lastIndexOf("\x01\x02", start - 1);
    }
    return null;
}

function _isLineEnd(ch) {
    return ch === "\r" || ch === "\n";
}

function _lastIndexAtOrAbove(text, ch, from, floor) {
    if (from < floor)
        return floor - 1;
    var i = text.lastIndexOf(ch, from);
    return i < floor ? floor - 1 : i;
}

// The newest weight line at or after floor, walking back one line at a time
// (the newest is usually the last line). A piece is whole when a line end
// (or the start of the text) stands on both sides; a piece still arriving
// or cut off at floor counts only when it is a native or SG line, whose
// length is fixed by their own syntax: "12" of a bare "12.345" still
// arriving is not a weight.
function _latestWeightLine(text, floor, headCut) {
    var cr = _lastIndexAtOrAbove(text, "\r", text.length - 1, floor);
    var lf = _lastIndexAtOrAbove(text, "\n", text.length - 1, floor);
    var end = text.length;
    var lastPiece = true;
    while (end > floor) {
        var lineEnd = cr > lf ? cr : lf;
        if (lineEnd === end - 1) {
            if (lineEnd === cr)
                cr = _lastIndexAtOrAbove(text, "\r", lineEnd - 1, floor);
            else
                lf = _lastIndexAtOrAbove(text, "\n", lineEnd - 1, floor);
            end = lineEnd;
            lastPiece = false;
            continue;
        }
        var start = lineEnd + 1;
        var piece = text.substring(start, end).trim();
        var partial = lastPiece || (start === floor && headCut);
        var frame = partial ? _parseSelfDelimitedWeightLine(piece) : _parseWeightLine(piece);
        if (frame)
            return frame;
        end = start;
        lastPiece = false;
    }
    return null;
}

function parseLatestWeightFromBuffer(receivedData, tailLen) {
    if (receivedData === null || receivedData === undefined)
        return null;
    var text = String(receivedData);
    if (text.length === 0)
        return null;
    var n = Math.floor(Number(tailLen));
    if (!(n > 0))
        n = 2048;
    // The tail is searched in place: floor is its first index.
    var floor = text.length > n ? text.length - n : 0;
    // The newest reading is the one that ends last, whatever its format: a
    // scale switched from frames to lines must show its lines at once.
    var rendered = _parseDecoratedDingjianWeightFrame(text, floor);
    var raw = _latestRawFrame(text, rendered ? rendered.end : floor);
    var newestFrame = raw && (!rendered || raw.end > rendered.end) ? raw : rendered;
    if (!newestFrame)
        return _latestWeightLine(text, floor, floor > 0 && !_isLineEnd(text.charAt(floor - 1)));
    // Only a line after the frame can be newer; the frame's end bounds it as
    // a line end would.
    return _latestWeightLine(text, newestFrame.end, false) || newestFrame.frame;
}
