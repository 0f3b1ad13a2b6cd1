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

function _parseShouhengWeightLine(line) {
    var m = _sgLinePattern.exec(line);
    if (!m)
        return null;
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
    var weight = _parseNativeWeightLine(text)
            || _parseShouhengWeightLine(text)
            || _parsePlainAsciiWeightLine(text);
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
var _decoratedFramePattern =
        /\[01\]\[02\]([FSU])([ -])([0-9.]{6})kg(\[[0-9A-Fa-f]{2}\]|[\s\S])\[03\]\[04\](\[[0-9A-Fa-f]{2}\]|[\s\S])/g;

function _renderedByteCode(token) {
    return token.length === 4 ? parseInt(token.substr(1, 2), 16) : token.charCodeAt(0);
}

function _parseDecoratedDingjianWeightFrame(text) {
    _decoratedFramePattern.lastIndex = 0;
    var last = null;
    var m;
    while ((m = _decoratedFramePattern.exec(text)) !== null)
        last = m;
    if (!last)
        return null;
    return _frameResult(last[1], last[2], last[3], _renderedByteCode(last[4]),
                        _renderedByteCode(last[5]), last[0]);
}

function _isLineEnd(ch) {
    return ch === "\r" || ch === "\n";
}

// Weights whose line carries its own end (native and SG lines): only these
// may be taken from a piece that is cut off or still arriving.
function _parseSelfDelimitedWeightLine(line) {
    var text = _cleanLine(line);
    return _parseNativeWeightLine(text) || _parseShouhengWeightLine(text);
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
    var tail = text.length > n ? text.substr(text.length - n) : text;

    var frame = _parseDecoratedDingjianWeightFrame(tail);
    if (frame)
        return frame;

    for (var start = tail.length - 16; start >= 0; --start) {
        if (tail.charCodeAt(start) !== 0x01)
            continue;
        frame = _parseDingjianWeightFrame(tail, start);
        if (frame)
            return frame;
    }

    // A piece is whole when a line end (or the start of the text) stands on
    // both sides; a bare number without one may still be growing ("12" of
    // "12.345") or be the cut-off end of an older one.
    var headCut = tail.length < text.length && !_isLineEnd(text.charAt(text.length - n - 1));
    var tailOpen = !_isLineEnd(tail.charAt(tail.length - 1));
    var pieces = tail.split(/[\r\n]+/);
    for (var i = pieces.length - 1; i >= 0; --i) {
        var partial = (i === pieces.length - 1 && tailOpen) || (i === 0 && headCut);
        var result = partial ? _parseSelfDelimitedWeightLine(pieces[i]) : parseLine(pieces[i]);
        if (result && result.kind === "weight")
            return result;
    }
    return null;
}
