import QtQuick
import QtTest
import Tarvos
import "displaytext.js" as DisplayText

// Command builders and reply, line and frame parsers of the scale protocol,
// reached the way every screen reaches them: `import Tarvos`, WeighProtocol.
TestCase {
    name: "WeighProtocol"

    readonly property string cr: WeighProtocol.LineEnding.CR
    readonly property string crlf: WeighProtocol.LineEnding.CRLF

    // --- frame helpers -----------------------------------------------------

    function xorOf(statusChar, sign, field) {
        var x = statusChar.charCodeAt(0) ^ sign.charCodeAt(0) ^ 0x6B ^ 0x67
        for (var i = 0; i < field.length; ++i)
            x ^= field.charCodeAt(i)
        return x
    }

    // The 16 bytes of a weight frame as a string of char codes 0-255.
    function frame(statusChar, sign, field, statusByte, checkOverride) {
        var check = checkOverride !== undefined ? checkOverride
                                                : (xorOf(statusChar, sign, field) ^ statusByte) & 0xFF
        return "\x01\x02" + statusChar + sign + field + "kg" + String.fromCharCode(check)
                + "\x03\x04" + String.fromCharCode(statusByte)
    }

    // A frame whose check byte is the given value: the status byte makes it so.
    function frameWithCheck(statusChar, sign, field, check) {
        return frame(statusChar, sign, field, (xorOf(statusChar, sign, field) ^ check) & 0xFF)
    }

    function render(bytes) {
        return DisplayText.render(bytes)
    }

    function repeat(text, count) {
        var out = ""
        for (var i = 0; i < count; ++i)
            out += text
        return out
    }

    function compareFields(actual, expected, context) {
        verify(actual !== null, context + ": got null")
        for (var key in expected)
            compare(actual[key], expected[key], context + ": field " + key)
    }

    // --- builders ----------------------------------------------------------

    function test_encodeCommand_data() {
        return [
            { tag: "cr", command: "AT+ZERO", ending: "\r", expected: "AT+ZERO\r" },
            { tag: "crlf", command: "AT+ZERO", ending: "\r\n", expected: "AT+ZERO\r\n" },
            { tag: "bang", command: "AT+ZERO", ending: "!", expected: "AT+ZERO!" },
            { tag: "bang already there", command: "AT+ZERO!", ending: "!", expected: "AT+ZERO!" },
            { tag: "cr after bang command", command: "AT+ZERO!", ending: "\r", expected: "AT+ZERO!\r" },
            { tag: "unknown ending is cr", command: "AT", ending: "\n", expected: "AT\r" },
            { tag: "missing ending is cr", command: "AT", ending: undefined, expected: "AT\r" },
            { tag: "trimmed with line breaks", command: " \r\nAT+SN \r\n", ending: "\r\n", expected: "AT+SN\r\n" },
            { tag: "spaces only", command: "   ", ending: "\r", expected: "" },
            { tag: "null command", command: null, ending: "!", expected: "" },
            { tag: "undefined command", command: undefined, ending: "\r", expected: "" }
        ]
    }

    function test_encodeCommand(data) {
        compare(WeighProtocol.encodeCommand(data.command, data.ending), data.expected)
    }

    function test_builders_data() {
        return [
            { tag: "at", make: function() { return WeighProtocol.at(cr) }, expected: "AT\r" },
            { tag: "versionQuery", make: function() { return WeighProtocol.versionQuery(cr) }, expected: "AT+VERSION?\r" },
            { tag: "zero", make: function() { return WeighProtocol.zero(cr) }, expected: "AT+ZERO\r" },
            { tag: "zero bang", make: function() { return WeighProtocol.zero("!") }, expected: "AT+ZERO!" },
            { tag: "weightQuery", make: function() { return WeighProtocol.weightQuery(cr) }, expected: "AT+WEI\r" },
            { tag: "unitSet 1", make: function() { return WeighProtocol.unitSet(1, cr) }, expected: "AT+UNIT=1\r" },
            { tag: "unitSet text 1", make: function() { return WeighProtocol.unitSet("1", cr) }, expected: "AT+UNIT=1\r" },
            { tag: "unitSet 2 gives 0", make: function() { return WeighProtocol.unitSet(2, cr) }, expected: "AT+UNIT=0\r" },
            { tag: "unitSet nonsense", make: function() { return WeighProtocol.unitSet("kg", cr) }, expected: "AT+UNIT=0\r" },
            { tag: "unitQuery", make: function() { return WeighProtocol.unitQuery(cr) }, expected: "AT+UNIT?\r" },
            { tag: "autoSet true", make: function() { return WeighProtocol.autoSet(true, cr) }, expected: "AT+AUTO=1\r" },
            { tag: "autoSet false", make: function() { return WeighProtocol.autoSet(false, cr) }, expected: "AT+AUTO=0\r" },
            { tag: "autoSet text 0 is true", make: function() { return WeighProtocol.autoSet("0", cr) }, expected: "AT+AUTO=1\r" },
            { tag: "autoSet empty text", make: function() { return WeighProtocol.autoSet("", cr) }, expected: "AT+AUTO=0\r" },
            { tag: "autoQuery", make: function() { return WeighProtocol.autoQuery(cr) }, expected: "AT+AUTO?\r" },
            { tag: "snQuery", make: function() { return WeighProtocol.snQuery(cr) }, expected: "AT+SN\r" },
            { tag: "opencSet true", make: function() { return WeighProtocol.opencSet(true, cr) }, expected: "AT+OPENC=1\r" },
            { tag: "opencSet 0", make: function() { return WeighProtocol.opencSet(0, cr) }, expected: "AT+OPENC=0\r" },
            { tag: "opencQuery", make: function() { return WeighProtocol.opencQuery(cr) }, expected: "AT+OPENC?\r" },
            { tag: "zcal", make: function() { return WeighProtocol.zcal(cr) }, expected: "AT+ZCAL\r" },
            { tag: "wcalSet grams", make: function() { return WeighProtocol.wcalSet(50000, cr) }, expected: "AT+WCAL=50000\r" },
            { tag: "wcalSet not a number", make: function() { return WeighProtocol.wcalSet("abc", cr) }, expected: "AT+WCAL=0\r" },
            { tag: "wcalQuery", make: function() { return WeighProtocol.wcalQuery(cr) }, expected: "AT+WCAL?\r" },
            { tag: "divSet", make: function() { return WeighProtocol.divSet("10g", cr) }, expected: "AT+DIV=10\r" },
            { tag: "divQuery", make: function() { return WeighProtocol.divQuery(cr) }, expected: "AT+DIV?\r" },
            { tag: "capaSet fraction cut", make: function() { return WeighProtocol.capaSet(30.5, cr) }, expected: "AT+CAPA=30\r" },
            { tag: "capaSet empty text", make: function() { return WeighProtocol.capaSet("", cr) }, expected: "AT+CAPA=0\r" },
            { tag: "capaSet blanks and sign", make: function() { return WeighProtocol.capaSet("  -3x", cr) }, expected: "AT+CAPA=-3\r" },
            { tag: "capaQuery", make: function() { return WeighProtocol.capaQuery(cr) }, expected: "AT+CAPA?\r" },
            { tag: "decSet", make: function() { return WeighProtocol.decSet(3, cr) }, expected: "AT+DEC=3\r" },
            { tag: "decQuery", make: function() { return WeighProtocol.decQuery(cr) }, expected: "AT+DEC?\r" },
            { tag: "tare", make: function() { return WeighProtocol.tare(cr) }, expected: "AT+TARE\r" },
            { tag: "tare crlf", make: function() { return WeighProtocol.tare(crlf) }, expected: "AT+TARE\r\n" },
            { tag: "qtarQuery", make: function() { return WeighProtocol.qtarQuery(cr) }, expected: "AT+QTAR\r" },
            { tag: "filterSet", make: function() { return WeighProtocol.filterSet("2", cr) }, expected: "AT+FILTER=2\r" },
            { tag: "filterQuery", make: function() { return WeighProtocol.filterQuery(cr) }, expected: "AT+FILTER?\r" },
            { tag: "ztrackSet half", make: function() { return WeighProtocol.ztrackSet("0.5", cr) }, expected: "AT+ZTRACK=0.5\r" },
            { tag: "ztrackSet shortest form", make: function() { return WeighProtocol.ztrackSet("1.0", cr) }, expected: "AT+ZTRACK=1\r" },
            { tag: "ztrackSet 2.50", make: function() { return WeighProtocol.ztrackSet(2.50, cr) }, expected: "AT+ZTRACK=2.5\r" },
            { tag: "ztrackSet not a number", make: function() { return WeighProtocol.ztrackSet("d", cr) }, expected: "AT+ZTRACK=0\r" },
            { tag: "ztrackQuery", make: function() { return WeighProtocol.ztrackQuery(cr) }, expected: "AT+ZTRACK?\r" },
            { tag: "printxSet", make: function() { return WeighProtocol.printxSet(4, cr) }, expected: "AT+PRINTX=4\r" },
            { tag: "printxSet passed through", make: function() { return WeighProtocol.printxSet(9, cr) }, expected: "AT+PRINTX=9\r" },
            { tag: "printxQuery", make: function() { return WeighProtocol.printxQuery(cr) }, expected: "AT+PRINTX?\r" },
            { tag: "samplertSet", make: function() { return WeighProtocol.samplertSet(1, cr) }, expected: "AT+SAMPLERT=1\r" },
            { tag: "samplertQuery", make: function() { return WeighProtocol.samplertQuery(cr) }, expected: "AT+SAMPLERT?\r" },
            { tag: "reportrtSet", make: function() { return WeighProtocol.reportrtSet(30, cr) }, expected: "AT+REPORTRT=30\r" },
            { tag: "reportrtQuery", make: function() { return WeighProtocol.reportrtQuery(cr) }, expected: "AT+REPORTRT?\r" },
            { tag: "baudSet", make: function() { return WeighProtocol.baudSet(9600, "115200", cr) }, expected: "AT+BAUD=1,9600;2,115200\r" },
            { tag: "baudSet first not a number", make: function() { return WeighProtocol.baudSet("fast", 9600, cr) }, expected: "AT+BAUD=1,115200;2,9600\r" },
            { tag: "baudQuery", make: function() { return WeighProtocol.baudQuery(cr) }, expected: "AT+BAUD?\r" },
            { tag: "channelSet trimmed", make: function() { return WeighProtocol.channelSet(" UART2 ", cr) }, expected: "AT+CHANNEL=UART2\r" },
            { tag: "channelSet null", make: function() { return WeighProtocol.channelSet(null, cr) }, expected: "AT+CHANNEL=\r" },
            { tag: "channelQuery", make: function() { return WeighProtocol.channelQuery(cr) }, expected: "AT+CHANNEL?\r" },
            { tag: "debugSet default key", make: function() { return WeighProtocol.debugSet(false, cr) }, expected: "AT+DEBUGL=0\r" },
            { tag: "debugSet key trimmed", make: function() { return WeighProtocol.debugSet(true, cr, " DEBUG ") }, expected: "AT+DEBUG=1\r" },
            { tag: "debugQuery default key", make: function() { return WeighProtocol.debugQuery(cr, "  ") }, expected: "AT+DEBUGL?\r" },
            { tag: "debugQuery key", make: function() { return WeighProtocol.debugQuery(cr, "DEBUG") }, expected: "AT+DEBUG?\r" }
        ]
    }

    function test_builders(data) {
        compare(data.make(), data.expected)
    }

    // --- parseLine ---------------------------------------------------------

    function test_parseLine_data() {
        return [
            { tag: "ok", line: "OK\r\n", expected: { kind: "ok", raw: "OK" } },
            { tag: "lower-case ok is text", line: "ok", expected: { kind: "text", text: "ok" } },
            { tag: "version", line: "V1.0.1", expected: { kind: "version", version: "V1.0.1" } },
            { tag: "version lower case", line: "v1.0.1\r", expected: { kind: "version", version: "v1.0.1", raw: "v1.0.1" } },
            { tag: "serial number", line: "SN102145", expected: { kind: "sn", sn: "102145" } },
            { tag: "serial number spaced", line: "sn  A-77 ", expected: { kind: "sn", sn: "A-77", raw: "sn  A-77" } },
            { tag: "sg field of dashes is an overload", line: "sn-------kg",
              expected: { kind: "weight", status: "SG", weight: 0, stable: false, stableSupported: true, overload: true,
                          fractionDigits: 0, raw: "sn-------kg" } },
            { tag: "sg unstable overload", line: "wg-------kg\r\n",
              expected: { kind: "weight", status: "SG", weight: 0, overload: true, raw: "wg-------kg" } },
            { tag: "sg other field not a number is sn", line: "sn-.-.-.-kg", expected: { kind: "sn", sn: "-.-.-.-kg" } },
            { tag: "echo", line: "AT+QTAR=3\r", expected: { kind: "echo", key: "QTAR", value: "3" } },
            { tag: "echo spaced lower case", line: "at+auto = 1", expected: { kind: "echo", key: "AUTO", value: "1" } },
            { tag: "echo with line breaks inside", line: "AT+BAUD=1,9600;\r\n2,9600", expected: { kind: "echo", key: "BAUD", value: "1,9600;2,9600", raw: "AT+BAUD=1,9600;2,9600" } },
            { tag: "native stable", line: "ST-00000.040,1,0",
              expected: { kind: "weight", status: "ST", weight: -0.04, stable: true, stableSupported: true, overload: false, fractionDigits: 3 } },
            { tag: "native overload spaced", line: "us+00012.5, 0, 1 ",
              expected: { kind: "weight", status: "US", weight: 12.5, stable: false, overload: true, fractionDigits: 1,
                          raw: "us+00012.5, 0, 1" } },
            { tag: "native integer", line: "OL 40,0,1",
              expected: { kind: "weight", status: "OL", weight: 40, overload: true, fractionDigits: 0 } },
            { tag: "native with SN letters is a serial number", line: "SN+00001.000,1,0",
              expected: { kind: "sn", sn: "+00001.000,1,0" } },
            { tag: "native bad flag is text", line: "ST-1.0,2,0", expected: { kind: "text" } },
            { tag: "sg stable", line: "sn0012.34kg",
              expected: { kind: "weight", status: "SG", weight: 12.34, stable: true, stableSupported: true, overload: false, fractionDigits: 2 } },
            { tag: "sg unstable", line: "wn0012.34kg", expected: { kind: "weight", status: "SG", weight: 12.34, stable: false, raw: "wn0012.34kg" } },
            { tag: "sg negative jin upper case", line: "SG-12.345JIN",
              expected: { kind: "weight", status: "SG", weight: -12.345, stable: true, fractionDigits: 3 } },
            { tag: "bare negative", line: "-12.5",
              expected: { kind: "weight", status: "ASCII", weight: -12.5, stable: false, stableSupported: false, overload: false, fractionDigits: 1 } },
            { tag: "bare signed integer", line: "+7\r\n", expected: { kind: "weight", status: "ASCII", weight: 7, fractionDigits: 0, raw: "+7" } },
            { tag: "two points is text", line: "12.3.4", expected: { kind: "text", text: "12.3.4" } },
            { tag: "prompt text", line: "请放置砝码\r\n", expected: { kind: "text", text: "请放置砝码", raw: "请放置砝码" } }
        ]
    }

    function test_parseLine(data) {
        compareFields(WeighProtocol.parseLine(data.line), data.expected, data.tag)
    }

    function test_parseLine_emptyGivesNull_data() {
        return [ { tag: "empty", line: "" }, { tag: "line breaks", line: "\r\n\r" },
                 { tag: "blanks", line: "  \t " }, { tag: "null", line: null } ]
    }

    function test_parseLine_emptyGivesNull(data) {
        compare(WeighProtocol.parseLine(data.line), null)
    }

    // --- parseLatestWeightFromBuffer ---------------------------------------

    function test_latestWeight_data() {
        var good = frame("S", " ", "01.230", 0x00)
        var older = frame("U", " ", "00.500", 0x00)
        var badCheck = frame("S", " ", "09.990", 0x00, 0x55)
        return [
            { tag: "rendered frame", text: render(good),
              expected: { kind: "weight", status: "S", weight: 1.23, stable: true, stableSupported: true, overload: false,
                          fractionDigits: 3, raw: render(good) } },
            { tag: "rendered negative", text: render(frame("S", "-", "01.230", 0x00)),
              expected: { weight: -1.23, fractionDigits: 3 } },
            { tag: "rendered F means overload", text: render(frame("F", " ", "99.999", 0x00)),
              expected: { status: "F", stable: false, overload: true } },
            { tag: "rendered status byte 0x41 escape-free", text: render(frame("U", " ", "00.100", 0x41)),
              expected: { status: "U", overload: true, weight: 0.1 } },
            { tag: "rendered overload byte 0x40 reads @", text: render(frame("S", " ", "12.000", 0x40)),
              expected: { status: "S", overload: true, weight: 12, fractionDigits: 3 } },
            { tag: "rendered status byte 0xC0 escaped", text: render(frame("S", " ", "12.000", 0xC0)),
              expected: { overload: true } },
            { tag: "rendered status byte is LF", text: render(frame("S", " ", "03.000", 0x0A)) + "\r",
              expected: { weight: 3, overload: false } },
            { tag: "rendered check is CR", text: render(frameWithCheck("S", " ", "04.250", 0x0D)),
              expected: { weight: 4.25 } },
            { tag: "rendered check is an escape", text: render(frameWithCheck("S", " ", "05.250", 0x1F)),
              expected: { weight: 5.25 } },
            { tag: "rendered check is [", text: render(frameWithCheck("U", " ", "06.250", 0x5B)),
              expected: { weight: 6.25 } },
            { tag: "newest rendered frame wins", text: render(older + good), expected: { weight: 1.23 } },
            { tag: "rendered frames with garbage and NUL between",
              text: render(older + "\x00\x00\xff garbage\x00" + good + "\x00\x7f"), expected: { weight: 1.23 } },
            // The reading that ends last wins, whatever its format.
            { tag: "newer line beats rendered frame", text: render(good) + "\r\n5.5\r\n", expected: { status: "ASCII", weight: 5.5 } },
            { tag: "line right after a rendered frame",
              text: render(frame("S", " ", "01.250", 0x00)) + "ST+00006.50,1,0\r\n",
              expected: { status: "ST", weight: 6.5, stable: true } },
            { tag: "newer line beats raw frame", text: good + "sn0002.50kg\r\n", expected: { status: "SG", weight: 2.5 } },
            { tag: "newer rendered frame beats line", text: "ST+00006.50,1,0\r\n" + render(good), expected: { status: "S", weight: 1.23 } },
            { tag: "newer raw frame beats line", text: "sn0002.50kg\r\n" + good, expected: { status: "S", weight: 1.23 } },
            { tag: "line still arriving after a frame is not a weight", text: render(good) + "5.", expected: { weight: 1.23 } },
            { tag: "overload line after weights", text: "wn0001.00kg\r\nsn0001.25kg\r\nwg-------kg\r\n",
              expected: { status: "SG", weight: 0, overload: true, stable: false } },
            { tag: "overload line after a frame", text: render(good) + "\r\nwg-------kg\r\n",
              expected: { status: "SG", weight: 0, overload: true } },
            { tag: "raw frame", text: good, expected: { status: "S", weight: 1.23, raw: good, fractionDigits: 3 } },
            { tag: "raw frame spaced field", text: frame("S", "-", " 2.5  ", 0x00), expected: { weight: -2.5, fractionDigits: 1 } },
            { tag: "raw frame any status character", text: frame("X", "+", "000.75", 0x00),
              expected: { status: "X", stable: false, overload: false, weight: 0.75 } },
            { tag: "raw bad check falls back to older", text: older + "\x00garbage" + badCheck + "\x00",
              expected: { status: "U", weight: 0.5 } },
            { tag: "raw newest of several", text: older + good + "\x00\x00", expected: { weight: 1.23 } },
            { tag: "native lines newest", text: "ST+00001.000,1,0\r\nST+00002.000,1,0\r\nOK\r\n",
              expected: { status: "ST", weight: 2, fractionDigits: 3 } },
            { tag: "sg lines", text: "wn0001.00kg\r\nsn0002.50kg\r\n", expected: { status: "SG", weight: 2.5, stable: true } },
            { tag: "bare lines", text: "1.5\r\n12.345\r\n", expected: { status: "ASCII", weight: 12.345, fractionDigits: 3 } },
            { tag: "unfinished bare number is not a weight", text: "1.5\r\n12",
              expected: { weight: 1.5, fractionDigits: 1 } },
            { tag: "unfinished native line complete", text: "1.5\r\nST+00002.500,1,0", expected: { weight: 2.5 } },
            { tag: "unfinished native line still arriving", text: "ST+00001.500,1,0\nST+00002.5", expected: { weight: 1.5 } },
            { tag: "unfinished sg line complete", text: "1.5\r\nsn0002.50kg", expected: { weight: 2.5 } },
            { tag: "serial number shaped like a native line is no weight",
              text: "ST+00001.000,1,0\r\nsn+00002.000,1,0\r\nSN+00003.000,1,0", expected: { weight: 1 } },
            { tag: "replies after the weight", text: "ST+00001.000,1,0\r\nOK\r\nV1.0\r\nAT+DEC=3\r\n", expected: { weight: 1 } },
            { tag: "rendered frame still arriving, older frame stands",
              text: render(older) + render(good).substr(0, 20), expected: { weight: 0.5 } }
        ]
    }

    function test_latestWeight(data) {
        compareFields(WeighProtocol.parseLatestWeightFromBuffer(data.text, 2048), data.expected, data.tag)
    }

    function test_latestWeight_nothingFound_data() {
        var good = frame("S", " ", "01.230", 0x00)
        return [
            { tag: "null", text: null },
            { tag: "empty", text: "" },
            { tag: "replies only", text: "OK\r\nV1.0.1\r\nSN1234\r\n" },
            { tag: "unfinished bare number alone", text: "12" },
            { tag: "rendered bad check", text: render(frame("S", " ", "01.230", 0x00, 0x20)) },
            { tag: "last rendered frame bad, older not tried",
              text: render(good) + render(frame("S", " ", "01.230", 0x00, 0x21)) },
            { tag: "raw frame one byte short", text: good.substr(0, 15) },
            { tag: "raw frame wrong unit", text: good.replace("kg", "lb") }
        ]
    }

    function test_latestWeight_nothingFound(data) {
        compare(WeighProtocol.parseLatestWeightFromBuffer(data.text, 2048), null)
    }

    // Reads of one rendered frame cut at every point: nothing new is reported
    // until its last byte has arrived, and the older weight stays.
    function test_latestWeight_splitReads() {
        var older = render(frame("U", " ", "00.500", 0x00))
        var bytes = frame("S", " ", "01.230", 0x40)
        for (var cut = 0; cut < bytes.length; ++cut) {
            var result = WeighProtocol.parseLatestWeightFromBuffer(older + render(bytes.substr(0, cut)), 2048)
            compare(result.weight, 0.5, "cut after " + cut + " bytes")
        }
        compareFields(WeighProtocol.parseLatestWeightFromBuffer(older + render(bytes), 2048),
                      { weight: 1.23, overload: true }, "whole frame")
    }

    function test_latestWeight_splitLineReads_data() {
        return [
            { tag: "native", line: "ST+00002.250,1,0", weight: 2.25, completeBeforeEnd: true },
            { tag: "sg", line: "sn0002.25kg", weight: 2.25, completeBeforeEnd: true },
            { tag: "bare", line: "2.25", weight: 2.25, completeBeforeEnd: false }
        ]
    }

    // A line cut anywhere reads as the older weight until it is whole; bare
    // numbers need their line end, self-delimiting lines do not.
    function test_latestWeight_splitLineReads(data) {
        var older = "7.5\r\n"
        var whole = data.line + "\r\n"
        for (var cut = 1; cut < whole.length; ++cut) {
            var result = WeighProtocol.parseLatestWeightFromBuffer(older + whole.substr(0, cut), 2048)
            var complete = cut >= data.line.length && (data.completeBeforeEnd || cut > data.line.length)
            compare(result.weight, complete ? data.weight : 7.5, "cut after " + cut)
        }
    }

    function test_latestWeight_tailLength_data() {
        var filler = repeat("x", 3000)
        var rawFrame = frame("S", " ", "01.230", 0x00)
        var frameText = render(rawFrame)
        return [
            { tag: "default tail misses old weight", text: "9.5\r\n" + filler, tailLen: undefined, expected: null },
            { tag: "zero means default", text: "9.5\r\n" + filler, tailLen: 0, expected: null },
            { tag: "not a number means default", text: "9.5\r\n" + filler, tailLen: "many", expected: null },
            { tag: "long tail finds it", text: "9.5\r\n" + filler + "\r\n", tailLen: 4096, expected: 9.5 },
            { tag: "tail cutting a bare number", text: "12345.6\r\nOK\r\n", tailLen: 9, expected: null },
            { tag: "tail starting at a line start", text: "OK\r\n12.5\r\n", tailLen: 6, expected: 12.5 },
            { tag: "tail holding the whole line", text: "12345.6\r\nOK\r\n", tailLen: 13, expected: 12345.6 },
            { tag: "tail cutting a self-delimiting line", text: "xxST+00003.000,1,0\r\n", tailLen: 18, expected: 3 },
            { tag: "rendered frame older than the tail", text: frameText + repeat("x", 2048), tailLen: 2048, expected: null },
            { tag: "rendered frame straddling the tail start", text: frameText + "xx", tailLen: frameText.length + 1, expected: null },
            { tag: "rendered frame just inside the tail", text: frameText + "xx", tailLen: frameText.length + 2, expected: 1.23 },
            { tag: "raw frame straddling the tail start", text: rawFrame + "x", tailLen: 16, expected: null },
            { tag: "raw frame just inside the tail", text: rawFrame + "x", tailLen: 17, expected: 1.23 }
        ]
    }

    function test_latestWeight_tailLength(data) {
        var result = WeighProtocol.parseLatestWeightFromBuffer(data.text, data.tailLen)
        compare(result === null ? null : result.weight, data.expected)
    }
}
