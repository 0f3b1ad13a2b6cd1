import QtQuick
import QtTest
import Tarvos
import "displaytext.js" as DisplayText

// parseLatestWeightFromBuffer searches newest first, in place, with shortcuts.
// Here it is held against a plain reading of the search rules on seeded
// random scale streams: the tail sliced off, every rendered frame matched
// left to right and the last one taken, every raw position tried from the
// end, every line split off and read with parseLine.
TestCase {
    name: "WeighProtocolNewestFirst"

    // --- the plain reading ----------------------------------------------------

    function refCheck(statusChar, sign, field, statusByte) {
        var x = statusChar.charCodeAt(0) ^ sign.charCodeAt(0) ^ "k".charCodeAt(0) ^ "g".charCodeAt(0) ^ statusByte
        for (var i = 0; i < field.length; ++i)
            x ^= field.charCodeAt(i)
        return x & 0xFF
    }

    function refFrame(statusChar, sign, field, check, statusByte, raw) {
        if (refCheck(statusChar, sign, field, statusByte) !== (check & 0xFF))
            return null
        var number = field.trim()
        var weight = parseFloat((sign === "-" ? "-" : "") + number)
        if (isNaN(weight))
            return null
        var dot = number.indexOf(".")
        return { kind: "weight", status: statusChar, weight: weight, stable: statusChar === "S",
                 stableSupported: true, overload: statusChar === "F" || (statusByte & 0x40) !== 0,
                 raw: raw, fractionDigits: dot < 0 ? 0 : number.length - dot - 1 }
    }

    function refByte(token) {
        return token.length === 4 ? parseInt(token.substr(1, 2), 16) : token.charCodeAt(0)
    }

    function refLatest(receivedData, tailLen) {
        if (receivedData === null || receivedData === undefined || String(receivedData).length === 0)
            return null
        var text = String(receivedData)
        var n = Math.floor(Number(tailLen))
        if (!(n > 0))
            n = 2048
        var tail = text.length > n ? text.slice(text.length - n) : text
        var headCut = text.length > n && !/[\r\n]/.test(text.charAt(text.length - n - 1))

        // Every reading with the index after it; the one that ends last wins.
        var pattern = /\[01\]\[02\]([FSU])([ -])([0-9.]{6})kg(\[[0-9A-Fa-f]{2}\]|[\s\S])\[03\]\[04\](\[[0-9A-Fa-f]{2}\]|[\s\S])/g
        var m, last = null
        while ((m = pattern.exec(tail)) !== null)
            last = m
        var newest = null
        if (last) {
            var rendered = refFrame(last[1], last[2], last[3], refByte(last[4]), refByte(last[5]), last[0])
            if (rendered)
                newest = { frame: rendered, end: last.index + last[0].length }
        }

        for (var s = tail.length - 16; s >= 0; --s) {
            if (tail.charCodeAt(s) !== 1 || tail.charCodeAt(s + 1) !== 2 || tail.substr(s + 10, 2) !== "kg"
                    || tail.charCodeAt(s + 13) !== 3 || tail.charCodeAt(s + 14) !== 4)
                continue
            var raw = refFrame(tail.charAt(s + 2), tail.charAt(s + 3), tail.substr(s + 4, 6),
                               tail.charCodeAt(s + 12), tail.charCodeAt(s + 15) & 0xFF, tail.substr(s, 16))
            if (!raw)
                continue
            if (!newest || s + 16 > newest.end)
                newest = { frame: raw, end: s + 16 }
            break
        }

        // Lines count only after the newest frame, which ends a line as a
        // line end would. A piece without a line end on one side may be a line
        // still arriving or cut off: a bare number there is not taken.
        var pieces = tail.slice(newest ? newest.end : 0).split(/[\r\n]+/)
        for (var k = pieces.length - 1; k >= 0; --k) {
            var reply = WeighProtocol.parseLine(pieces[k])
            if (!reply || reply.kind !== "weight")
                continue
            var unfinished = k === pieces.length - 1 || (k === 0 && headCut && !newest)
            if (unfinished && reply.status === "ASCII")
                continue
            return reply
        }
        return newest ? newest.frame : null
    }

    // --- seeded streams -------------------------------------------------------

    property int seed: 1

    function random(count) {
        // 31-bit linear congruential generator: the same streams every run.
        seed = (Math.imul(seed, 1103515245) + 12345) & 0x7FFFFFFF
        return seed % count
    }

    function pick(list) {
        return list[random(list.length)]
    }

    function digits(count) {
        var out = ""
        for (var i = 0; i < count; ++i)
            out += String(random(10))
        return out
    }

    function number() {
        var whole = digits(1 + random(5))
        return random(4) === 0 ? whole : whole + "." + digits(1 + random(3))
    }

    function lineEnd() {
        return pick(["\r\n", "\r\n", "\r", "\n", "\n\r\n", " \r\n", ""])
    }

    function frameBytes(badCheck) {
        var statusChar = random(8) === 0 ? pick(["X", "s", "+"]) : pick(["S", "U", "F"])
        var sign = pick([" ", "-", "+"])
        var decimals = random(4)
        var field = random(6) === 0 ? pick(["  2.5 ", " 12.5 ", "......", "1.2.34"])
                                    : digits(decimals ? 5 - decimals : 6) + (decimals ? "." + digits(decimals) : "")
        var statusByte = pick([0x00, 0x40, 0x41, 0x0A, 0x0D, 0x09, 0x20, 0x5B, 0x80, 0xC0, random(256)])
        var check = refCheck(statusChar, sign, field, statusByte)
        if (badCheck)
            check ^= 1 + random(255)
        return "\x01\x02" + statusChar + sign + field + "kg" + String.fromCharCode(check)
                + "\x03\x04" + String.fromCharCode(statusByte)
    }

    function nativeLine() {
        return pick(["ST", "US", "OL", "st", "SN", "sn", "Sn"]) + pick(["", "+", "-", " -"]) + number()
                + "," + pick(["", " "]) + random(2) + "," + pick(["", " "]) + random(2) + lineEnd()
    }

    function sgLine() {
        var field = pick([digits(4) + "." + digits(2), "-" + digits(3) + "." + digits(2), digits(7), "-------",
                          "12.3.45"])
        return pick(["s", "w", "S", "W"]) + pick(["n", "g", "N"]) + field + pick(["kg", "jin", "KG"]) + lineEnd()
    }

    function bareLine() {
        return pick(["", "-", "+"]) + number() + lineEnd()
    }

    function reply() {
        return pick(["OK", "ok", "V1.0.1", "SN102145", "sn-------kg", "AT+QTAR=0.500", "at+auto = 1", "ERROR",
                     "\xE8\xAF\xB7", "kg", "ST+00001.0,2,0"]) + lineEnd()
    }

    // Noise that cannot start a frame: no 0x01 or 0x02, so frames never
    // overlap (a real scale writes whole frames).
    function garbage() {
        var out = ""
        var length = 1 + random(8)
        for (var i = 0; i < length; ++i) {
            var c = random(256)
            out += String.fromCharCode(c === 1 || c === 2 ? 0 : c)
        }
        return out
    }

    function stream() {
        var out = ""
        var items = 1 + random(40)
        for (var i = 0; i < items; ++i) {
            switch (random(9)) {
            case 0: case 1: out += frameBytes(false); break
            case 2: out += frameBytes(true); break
            case 3: out += nativeLine(); break
            case 4: out += sgLine(); break
            case 5: out += bareLine(); break
            case 6: out += reply(); break
            case 7: out += garbage(); break
            case 8: out += "\x00\x00".substr(0, 1 + random(2)); break
            }
        }
        // The newest reading may still be arriving.
        return random(2) === 0 ? out : out.substr(0, out.length - random(Math.min(out.length, 20)))
    }

    function render(bytes) {
        return DisplayText.render(bytes)
    }

    function describe(text) {
        return JSON.stringify(text)
    }

    function compareResults(actual, expected, context) {
        if (expected === null) {
            compare(actual, null, context)
            return
        }
        verify(actual !== null, context + ": got null, expected " + JSON.stringify(expected))
        var fields = ["kind", "status", "weight", "stable", "stableSupported", "overload", "raw", "fractionDigits"]
        for (var i = 0; i < fields.length; ++i)
            compare(actual[fields[i]], expected[fields[i]], context + ": field " + fields[i])
    }

    function test_sameAnswerAsPlainReading_data() {
        return [
            { tag: "display text", rendered: true, seed: 7 },
            { tag: "raw bytes", rendered: false, seed: 11 }
        ]
    }

    function test_sameAnswerAsPlainReading(data) {
        seed = data.seed
        var found = 0
        for (var run = 0; run < 1500; ++run) {
            var bytes = stream()
            var text = data.rendered ? render(bytes) : bytes
            var tails = [undefined, 0, 2048, 1 + random(text.length + 8), 1 + random(64)]
            for (var t = 0; t < tails.length; ++t) {
                var expected = refLatest(text, tails[t])
                if (expected)
                    ++found
                compareResults(WeighProtocol.parseLatestWeightFromBuffer(text, tails[t]), expected,
                               "run " + run + " tail " + tails[t] + " text " + describe(text))
            }
        }
        // The streams must exercise the search, not mostly find nothing.
        verify(found > 3000, "weights found: " + found)
    }
}
