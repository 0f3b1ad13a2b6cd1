/*
 * Checks the SerialByteText conversions with data-driven Qt tests: each _data slot fills a table
 * of inputs and expected outputs, and its paired slot fetches one row at a time and compares.
 * Display rendering keeps printable ASCII, tab, LF and CR and writes every other byte as a
 * bracketed upper-case hex pair. The hex dump and the line-break escaping are checked for their
 * exact output. Hex input parsing is checked both for what it accepts and for the error it
 * returns, and the output array must stay as it was whenever parsing fails.
 */
#include "serial/serialbytetext.h"

#include <QtTest>

using SerialByteText::HexInputError;

class SerialByteTextTest : public QObject
{
    Q_OBJECT

private slots:
    void displayText_escapesAllButPrintableTabLfCr_data();
    void displayText_escapesAllButPrintableTabLfCr();
    void displayText_everyByteIsOneElement();
    void hexDump_upperCasePairsSeparatedBySpaces_data();
    void hexDump_upperCasePairsSeparatedBySpaces();
    void logEscapes_keepLineOnOneLine_data();
    void logEscapes_keepLineOnOneLine();
    void hexInput_acceptsTwoHexDigitsPerByte_data();
    void hexInput_acceptsTwoHexDigitsPerByte();
    void hexInput_refusesAnythingElse_data();
    void hexInput_refusesAnythingElse();
};

void SerialByteTextTest::displayText_escapesAllButPrintableTabLfCr_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("frame start") << QByteArray("\x01\x02S") << QStringLiteral("[01][02]S");
    QTest::newRow("delete") << QByteArray("\x7f") << QStringLiteral("[7F]");
    QTest::newRow("high byte") << QByteArray("\xab") << QStringLiteral("[AB]");
    // The explicit length 3 keeps the embedded NUL; without it the array would end at 'a'.
    QTest::newRow("nul") << QByteArray("a\0b", 3) << QStringLiteral("a[00]b");
    QTest::newRow("tab lf cr stay") << QByteArray("\t\n\r") << QStringLiteral("\t\n\r");
    QTest::newRow("vertical tab, form feed, escape") << QByteArray("\x0b\x0c\x1b")
                                                     << QStringLiteral("[0B][0C][1B]");
    // Space (0x20) and tilde (0x7E) bound the printable range, and 0x1F just below it is escaped.
    QTest::newRow("printable edges") << QByteArray(" ~\x1f") << QStringLiteral(" ~[1F]");
    // Each byte of a multi-byte UTF-8 sequence is escaped on its own, so the renderer does not
    // decode UTF-8.
    QTest::newRow("utf-8 bytes are escaped") << QByteArray("\xe7\xa7\xb0")
                                             << QStringLiteral("[E7][A7][B0]");
    // Brackets are printable bytes, so literal text of this shape passes through unchanged.
    QTest::newRow("bracket stays") << QByteArray("[01]") << QStringLiteral("[01]");
    QTest::newRow("empty") << QByteArray() << QString();
}

void SerialByteTextTest::displayText_escapesAllButPrintableTabLfCr()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(SerialByteText::renderDisplayText(bytes), expected);
}

void SerialByteTextTest::displayText_everyByteIsOneElement()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = SerialByteText::renderDisplayText(all);
    // Printable 0x20..0x7E is 95 bytes, and tab, LF and CR make 98 kept as one character; the
    // other 158 become four characters each, like [00], so the expected length is 98 + 632 = 730.
    const int shownAsIs = (0x7E - 0x20 + 1) + 3;
    QCOMPARE(text.size(), shownAsIs + (256 - shownAsIs) * 4);
    // Tab, LF and CR appear raw between escaped neighbours, which also shows that byte order is
    // kept.
    QVERIFY(text.startsWith(QStringLiteral("[00][01][02][03][04][05][06][07][08]\t\n[0B][0C]\r[0E]")));
    QVERIFY(text.contains(QStringLiteral("}~[7F][80]")));
    QVERIFY(text.endsWith(QStringLiteral("[FD][FE][FF]")));
}

void SerialByteTextTest::hexDump_upperCasePairsSeparatedBySpaces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // 'S' is 0x53, so a printable byte is dumped as hex as well.
    QTest::newRow("three bytes") << QByteArray("\x01\x02S") << QStringLiteral("01 02 53");
    QTest::newRow("one byte") << QByteArray("\xff") << QStringLiteral("FF");
    QTest::newRow("empty") << QByteArray() << QString();
}

void SerialByteTextTest::hexDump_upperCasePairsSeparatedBySpaces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(SerialByteText::hexDump(bytes), expected);
}

void SerialByteTextTest::logEscapes_keepLineOnOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Only tab, CR and LF become backslash sequences, which keeps a log entry on a single line.
    QTest::newRow("command") << QStringLiteral("AT+ZERO\r") << QStringLiteral("AT+ZERO\\r");
    QTest::newRow("line") << QStringLiteral("OK\r\n") << QStringLiteral("OK\\r\\n");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a\\tb");
    QTest::newRow("escapes untouched") << QStringLiteral("[01]x") << QStringLiteral("[01]x");
}

void SerialByteTextTest::logEscapes_keepLineOnOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SerialByteText::escapeLineBreaks(text), expected);
}

void SerialByteTextTest::hexInput_acceptsTwoHexDigitsPerByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("spaced pairs") << QStringLiteral("0A 0B") << QByteArray("\x0a\x0b");
    QTest::newRow("run together, lower case") << QStringLiteral("0a0bff") << QByteArray("\x0a\x0b\xff");
    // Spaces are dropped before pairing, so the digits 41540D give 0x41 0x54 0x0D, which is AT
    // followed by CR.
    QTest::newRow("spaces anywhere") << QStringLiteral(" 4 1 5 4 0D ") << QByteArray("AT\r");
    // Tab, CR and LF are trimmed only at the ends; inside the text they are bad digits, as the
    // digit-and-tab row shows.
    QTest::newRow("blank ends trimmed") << QStringLiteral("\t41\r\n") << QByteArray("A");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("spaces only") << QStringLiteral("   ") << QByteArray();
}

void SerialByteTextTest::hexInput_acceptsTwoHexDigitsPerByte()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    // The array is pre-filled so that a successful parse is seen to replace it, even when the
    // result is empty.
    QByteArray bytes("untouched");
    QCOMPARE(SerialByteText::parseHexInput(text, &bytes), HexInputError::None);
    QCOMPARE(bytes, expected);
}

void SerialByteTextTest::hexInput_refusesAnythingElse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<HexInputError>("error");
    QTest::newRow("odd count") << QStringLiteral("0A0") << HexInputError::OddLength;
    // Once the spaces are gone, five digits remain, so the even-count check runs after space
    // removal.
    QTest::newRow("odd after space removal") << QStringLiteral("0A 0B 0") << HexInputError::OddLength;
    QTest::newRow("not hex") << QStringLiteral("0G") << HexInputError::BadDigit;
    // The two characters form a pair, but a sign is not a hex digit.
    QTest::newRow("minus sign") << QStringLiteral("-1") << HexInputError::BadDigit;
    QTest::newRow("plus sign") << QStringLiteral("+f") << HexInputError::BadDigit;
    QTest::newRow("digit and tab") << QStringLiteral("1\tAB") << HexInputError::BadDigit;
    QTest::newRow("prefix") << QStringLiteral("0x") << HexInputError::BadDigit;
    // These are full-width Unicode digits, not ASCII hex digits, so they are refused.
    QTest::newRow("full-width digits") << QStringLiteral("\uFF10\uFF11") << HexInputError::BadDigit;
    QTest::newRow("bad pair after good ones") << QStringLiteral("0A0B1Z") << HexInputError::BadDigit;
}

void SerialByteTextTest::hexInput_refusesAnythingElse()
{
    QFETCH(QString, text);
    QFETCH(HexInputError, error);
    QByteArray bytes("untouched");
    QCOMPARE(SerialByteText::parseHexInput(text, &bytes), error);
    // A failed parse leaves the caller's array unchanged, even when earlier pairs were valid.
    QCOMPARE(bytes, QByteArray("untouched"));
}

// The conversions under test need no GUI application object.
QTEST_GUILESS_MAIN(SerialByteTextTest)
#include "tst_serialbytetext.moc"
