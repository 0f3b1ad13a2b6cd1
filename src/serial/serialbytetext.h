#pragma once

#include <QByteArray>
#include <QString>

// Byte <-> text conversions of the serial link: what the receive window shows,
// what the transfer log prints and what a hex send accepts.
namespace SerialByteText {

// Printable ASCII, TAB, LF and CR as themselves, every other byte as "[HH]".
QString renderDisplayText(const QByteArray &bytes);

// Upper-case hex pairs separated by single spaces ("01 02 53").
QString hexDump(const QByteArray &bytes);

// CR, LF and TAB as the two-character escapes \r, \n and \t, so that a log
// line stays on one line.
QString escapeLineBreaks(QString text);

enum class HexInputError { None, OddLength, BadDigit };

// Parses typed hex ("0A 0B", "0a0b"): blanks at the ends and every space are
// dropped, then each byte must be exactly two hex digits.
HexInputError parseHexInput(const QString &text, QByteArray *bytes);

} // namespace SerialByteText
