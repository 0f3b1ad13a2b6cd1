/*
 * Converts between raw serial bytes and the text forms used by the receive view, the transfer log
 * and hex entry; the functions share no state.
 */
#include "serial/serialbytetext.h"

namespace SerialByteText {

namespace {

const char hexDigits[] = "0123456789ABCDEF";

bool isShownAsIs(uchar byte)
{
    return (byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\n' || byte == '\r';
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString renderDisplayText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<uchar>(ch);
        if (isShownAsIs(byte)) {
            text.append(QLatin1Char(ch));
        } else {
            // The high nibble picks the first digit and the low nibble the second, so ESC (0x1B)
            // becomes "[1B]".
            const char escape[] = {'[', hexDigits[byte >> 4], hexDigits[byte & 0xF], ']'};
            text.append(QLatin1String(escape, 4));
        }
    }
    return text;
}

QString hexDump(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString escapeLineBreaks(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1String("\\r"))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"))
            .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

HexInputError parseHexInput(const QString &text, QByteArray *bytes)
{
    QString digits = text.trimmed();
    // Only spaces are removed, so a tab or line break inside the text fails as a bad digit. For
    // example, " 0a B " becomes "0aB" and fails as odd length.
    digits.remove(QLatin1Char(' '));
    if (digits.size() % 2 != 0)
        return HexInputError::OddLength;
    QByteArray parsed;
    parsed.reserve(digits.size() / 2);
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int high = hexValue(digits.at(i));
        const int low = hexValue(digits.at(i + 1));
        if (high < 0 || low < 0)
            return HexInputError::BadDigit;
        parsed.append(static_cast<char>(high << 4 | low));
    }
    *bytes = parsed;
    return HexInputError::None;
}

} // namespace SerialByteText
