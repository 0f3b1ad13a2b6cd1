/*
 * Builds a scale-link byte stream from fuzzer bytes: build reads an op byte, picks a piece by op %
 * 10, appends it, and repeats until the input is used up or the output reaches 8,192 bytes. The
 * helpers draw their details through next, which returns 0 once the input ends, so a cut-short
 * input still completes the piece in progress. Frames, the three line kinds, replies, NUL runs and
 * line ends interleave freely. The raw-byte and truncation cases can break any of them.
 */
#include "scalestreambuilder.h"

namespace {
const char digitsAndPoint[] = "0123456789.";
// Unlike digitsAndPoint, this set includes a space, so a frame's six-character field can hold
// blanks.
const char fieldChars[] = "0123456789. ";
} // namespace

uint8_t ScaleStreamBuilder::next()
{
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

QByteArray ScaleStreamBuilder::build()
{
    QByteArray out;
    while (!atEnd() && out.size() < 8192) {
        const uint8_t op = next();
        switch (op % 10) {
        case 0: { // raw bytes as they come
            const int count = next() % 32;
            for (int i = 0; i < count && !atEnd(); ++i)
                out.append(static_cast<char>(next()));
            break;
        }
        case 1: appendFrame(out, false); break;
        case 2: appendFrame(out, true); break;
        case 3: appendNativeLine(out); break;
        case 4: appendSgLine(out); break;
        case 5: appendBareLine(out); break;
        case 6: appendReply(out); break;
        // Appends 1 to 4 NUL bytes.
        case 7: out.append(QByteArray(1 + next() % 4, '\0')); break;
        case 8: appendLineEnd(out); break;
        case 9: // cut what came so far at an arbitrary point
            if (!out.isEmpty())
                out.truncate(out.size() - 1 - next() % qMin<qsizetype>(out.size(), 16));
            break;
        }
    }
    return out;
}

void ScaleStreamBuilder::appendFrame(QByteArray &out, bool corrupt)
{
    static const char statuses[] = "SUF";
    QByteArray body;
    const uint8_t s = next();
    // A byte with the top bit set is used as the status itself; otherwise s % 3 picks S, U or F.
    // For example, 0x85 stays 0x85 and 0x04 gives 'U'.
    body.append(s & 0x80 ? static_cast<char>(s) : statuses[s % 3]);
    body.append(next() & 1 ? '-' : ' ');
    for (int i = 0; i < 6; ++i)
        body.append(fieldChars[next() % (sizeof fieldChars - 1)]);
    body.append("kg");
    const uint8_t statusByte = next();
    // The check byte is the XOR of the trailing status byte and all ten body bytes (status, sign,
    // six field characters, "kg"). Changing any one of them therefore changes the check.
    uint8_t check = statusByte;
    for (char c : body)
        check ^= static_cast<uint8_t>(c);
    // The frame is 0x01 0x02, the 10-byte body, the check byte, 0x03 0x04 and the status byte, 16
    // bytes in all.
    QByteArray frame("\x01\x02", 2);
    frame.append(body).append(static_cast<char>(check)).append("\x03\x04", 2).append(static_cast<char>(statusByte));
    if (corrupt)
        frame[next() % frame.size()] = static_cast<char>(next());
    out.append(frame);
}

void ScaleStreamBuilder::appendNumber(QByteArray &out, int maxLength)
{
    // This gives 1 to maxLength characters of digits and points, so forms like ".." or "1.2.3"
    // occur.
    const int length = 1 + next() % maxLength;
    for (int i = 0; i < length; ++i)
        out.append(digitsAndPoint[next() % (sizeof digitsAndPoint - 1)]);
}

void ScaleStreamBuilder::appendNativeLine(QByteArray &out)
{
    static const char *const statuses[] = {"ST", "US", "OL", "st", "x1"};
    out.append(statuses[next() % 5]);
    // 0 adds no sign, 1 adds '-', and 2 adds '+'.
    const uint8_t sign = next() % 3;
    if (sign)
        out.append(sign == 1 ? '-' : '+');
    appendNumber(out, 10);
    out.append(',').append(next() & 1 ? " " : "").append(next() & 1 ? '1' : '0');
    out.append(',').append(next() & 1 ? '1' : '0');
    appendLineEnd(out);
}

void ScaleStreamBuilder::appendSgLine(QByteArray &out)
{
    static const char *const heads[] = {"sn", "wn", "sg", "WG", "SN"};
    static const char *const units[] = {"kg", "jin", "KG", "lb"};
    out.append(heads[next() % 5]);
    for (int i = 0; i < 7; ++i)
        out.append("-0123456789."[next() % 12]);
    out.append(units[next() % 4]);
    appendLineEnd(out);
}

void ScaleStreamBuilder::appendBareLine(QByteArray &out)
{
    if (next() & 1)
        out.append('-');
    appendNumber(out, 8);
    appendLineEnd(out);
}

void ScaleStreamBuilder::appendReply(QByteArray &out)
{
    static const char *const replies[] = {"OK", "ok", "V1.0.1", "SN102145", "sn-------kg", "AT+QTAR=0.500",
                                          "at+auto = 1", "ERROR", "\xe8\xaf\xb7\xe6\x94\xbe", "[01][02]",
                                          "[03][04][40]", "kg"};
    out.append(replies[next() % 12]);
    appendLineEnd(out);
}

void ScaleStreamBuilder::appendLineEnd(QByteArray &out)
{
    // The empty end lets a line run straight into the next piece, and " \r\n" puts a blank before
    // the line end.
    static const char *const ends[] = {"\r\n", "\r", "\n", "", " \r\n", "\n\r\n"};
    out.append(ends[next() % 6]);
}
