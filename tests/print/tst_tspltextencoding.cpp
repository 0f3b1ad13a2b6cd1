/*
 * Checks TsplEncoder::encodeText, which turns label program text into the bytes of a named charset
 * and reports failure through an error string. For real conversions the expected bytes come from
 * IconvCommand, the system's iconv command, so the encoder is checked against a converter outside
 * it. Text that is pure ASCII and charset names that mean UTF-8 are expected to come back without
 * conversion. Unknown charsets and characters the charset cannot hold must give empty bytes and a
 * fixed message.
 */
#include "iconvcommand.h"
#include "print/encoders/tsplencoder.h"

#include <QtTest>

class TsplTextEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void asciiText_passesThroughAnyCharsetName_data();
    void asciiText_passesThroughAnyCharsetName();
    void utf8Names_areHandledWithoutConversion_data();
    void utf8Names_areHandledWithoutConversion();
    void otherCharsets_matchTheIconvCommand_data();
    void otherCharsets_matchTheIconvCommand();
    void gb18030_takesTwoBytesPerCommonCharacter();
    void statefulCharset_endsWithItsClosingSequence();
    void unknownCharset_isReportedAsPassed();
    void unconvertibleText_reportsTheErrno();
    void longText_convertsWhole();
};

// The rows include a name iconv does not know and UTF-16, which would add a byte order mark and
// widen every character. Getting the ASCII bytes back unchanged for all of them shows that
// ASCII-only text never reaches the converter.
void TsplTextEncodingTest::asciiText_passesThroughAnyCharsetName_data()
{
    QTest::addColumn<QString>("charset");
    QTest::newRow("GB18030") << "GB18030";
    QTest::newRow("unknown to iconv") << "X-NO-SUCH-CHARSET";
    QTest::newRow("UTF-16") << "UTF-16";
}

void TsplTextEncodingTest::asciiText_passesThroughAnyCharsetName()
{
    QFETCH(QString, charset);
    QString error;
    QCOMPARE(TsplEncoder::encodeText(QStringLiteral("TEXT 1,2,\"3\"\r\n"), charset, &error),
             QByteArray("TEXT 1,2,\"3\"\r\n"));
    QVERIFY(error.isEmpty());
}

// The empty name, different capitals, surrounding blanks and the spelling without a hyphen are all
// expected to count as UTF-8. The result must equal Qt's own UTF-8 bytes and leave no error.
void TsplTextEncodingTest::utf8Names_areHandledWithoutConversion_data()
{
    QTest::addColumn<QString>("charset");
    QTest::newRow("empty name") << "";
    QTest::newRow("UTF-8") << "UTF-8";
    QTest::newRow("blanks around utf-8") << "  utf-8 ";
    QTest::newRow("Utf8") << "Utf8";
}

void TsplTextEncodingTest::utf8Names_areHandledWithoutConversion()
{
    QFETCH(QString, charset);
    const QString text = QStringLiteral("帝王蟹 ÄÖ");
    QString error;
    QCOMPARE(TsplEncoder::encodeText(text, charset, &error), text.toUtf8());
    QVERIFY(error.isEmpty());
}

void TsplTextEncodingTest::otherCharsets_matchTheIconvCommand_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("text");
    QTest::newRow("GB18030 label text") << "GB18030" << QStringLiteral("重量: 1.25 斤\r\n");
    QTest::newRow("GB18030 four-byte forms") << "GB18030" << QStringLiteral("€ 😀 ḿ");
    QTest::newRow("GBK") << "GBK" << QStringLiteral("红富士苹果");
    QTest::newRow("UTF-16 with byte order mark") << "UTF-16" << QStringLiteral("名称");
    QTest::newRow("Big5") << "BIG5" << QStringLiteral("價格");
    QTest::newRow("Latin-1") << "ISO-8859-1" << QStringLiteral("Größe");
}

void TsplTextEncodingTest::otherCharsets_matchTheIconvCommand()
{
    QFETCH(QString, charset);
    QFETCH(QString, text);
    QString commandError;
    // An empty result means the iconv command itself failed. QVERIFY2 then prints that command's
    // message instead of comparing the encoder against nothing.
    const QByteArray expected = IconvCommand::fromUtf8(text.toUtf8(), charset, &commandError);
    QVERIFY2(!expected.isEmpty(), qPrintable(commandError));
    QString error;
    QCOMPARE(TsplEncoder::encodeText(text, charset, &error), expected);
    QVERIFY(error.isEmpty());
}

void TsplTextEncodingTest::gb18030_takesTwoBytesPerCommonCharacter()
{
    QString error;
    const QByteArray bytes =
        TsplEncoder::encodeText(QStringLiteral("中文"), QStringLiteral("GB18030"), &error);
    // The bytes are fixed here rather than taken from the iconv command, so a change in the system
    // converter cannot hide a change in the output. Two characters give four bytes.
    QCOMPARE(bytes, QByteArray("\xD6\xD0\xCE\xC4"));
}

void TsplTextEncodingTest::statefulCharset_endsWithItsClosingSequence()
{
    // ISO-2022-CN shifts into its Chinese set with SO; only the final flush of
    // the converter writes the SI that shifts back.
    const QString text = QStringLiteral("中文");
    QString error;
    const QByteArray bytes = TsplEncoder::encodeText(text, QStringLiteral("ISO-2022-CN"), &error);
    QVERIFY(error.isEmpty());
    QVERIFY(bytes.endsWith('\x0F'));
    // Comparing with the iconv command, which flushes its converter, also checks that nothing else
    // is lost or doubled around the closing shift.
    QCOMPARE(bytes, IconvCommand::fromUtf8(text.toUtf8(), QStringLiteral("ISO-2022-CN")));
}

void TsplTextEncodingTest::unknownCharset_isReportedAsPassed()
{
    QString error;
    const QByteArray bytes =
        TsplEncoder::encodeText(QStringLiteral("中文"), QStringLiteral(" X-NO-SUCH "), &error);
    QVERIFY(bytes.isEmpty());
    // The message quotes the name exactly as the caller passed it, with its blanks kept. No
    // partial bytes come back.
    QCOMPARE(error, QStringLiteral("Unsupported TSPL encoding ' X-NO-SUCH '."));
}

void TsplTextEncodingTest::unconvertibleText_reportsTheErrno()
{
    QString error;
    const QByteArray bytes =
        TsplEncoder::encodeText(QStringLiteral("a中"), QStringLiteral("ISO-8859-1"), &error);
    QVERIFY(bytes.isEmpty());
    // ISO-8859-1 has no form for the Chinese character, so iconv stops with EILSEQ. The "a" that
    // did convert is not returned either: the result is all or nothing.
    QCOMPARE(error, QStringLiteral("Failed to encode TSPL payload as 'ISO-8859-1' (iconv errno %1).")
                        .arg(EILSEQ));
}

void TsplTextEncodingTest::longText_convertsWhole()
{
    // 500 repeats of four characters make 2000 characters, at two bytes each in GB18030. The
    // expected 4000 bytes catch output that is cut short after a fixed-size chunk.
    const QString text = QStringLiteral("海南香蕉").repeated(500);
    QString error;
    const QByteArray bytes = TsplEncoder::encodeText(text, QStringLiteral("GB18030"), &error);
    QCOMPARE(bytes.size(), 4000);
    QCOMPARE(bytes, IconvCommand::fromUtf8(text.toUtf8(), QStringLiteral("GB18030")));
}

QTEST_GUILESS_MAIN(TsplTextEncodingTest)
#include "tst_tspltextencoding.moc"
