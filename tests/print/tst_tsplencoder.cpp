/*
 * Tests how TsplEncoder turns PrintDocument commands into TSPL text lines for a TSPL profile. It
 * covers the label frame, mm-to-dot rounding, defaults for missing properties, text alignment from
 * an estimated width, and cleaning free text so it cannot break out of its quotes or line. It also
 * covers the GB18030 bytes for resident fonts and the raw-command whitelist. Most cases encode a
 * one-command document through encodedOrFail and compare the exact bytes, including the CR LF
 * ending. An encode is all or nothing: on failure ok is false and data is empty.
 */
#include "iconvcommand.h"
#include "labelprinterprofiles.h"
#include "print/encoders/tsplencoder.h"
#include "tsplreader.h"

#include <QtTest>

namespace {

// dpi changes only the mm-to-dot conversion. The frame test passes 0 because SIZE and GAP are
// written in millimetres.
PrinterProfile tsplProfile(const QString &encoding = QStringLiteral("GB18030"), int dpi = 203)
{
    PrinterProfile profile = LabelPrinterProfiles::genericTspl();
    profile.dpi = dpi;
    profile.encoding = encoding;
    return profile;
}

PrintDocument documentOf(int kind, const QVariantMap &properties)
{
    PrintDocument document;
    document.add(kind, properties);
    return document;
}

// A failed encode still returns its empty data after the warning, so the byte comparison in the
// calling test reports the failure.
QByteArray encodedOrFail(const PrintDocument &document, const PrinterProfile &profile)
{
    const EncodedPayload payload = TsplEncoder().encode(document, profile);
    if (!payload.ok)
        qWarning() << "encode failed:" << payload.error;
    return payload.data;
}

// Converts through the helper's iconv call, independently of the encoder, so expected bytes are
// not produced by the code under test.
QByteArray gb18030(const QString &text)
{
    return IconvCommand::fromUtf8(text.toUtf8(), QStringLiteral("GB18030"));
}

} // namespace

class TsplEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    void protocol_isTspl();
    void labelFrame_encodesFiveFixedLines();
    void emptyDocument_encodesToNothing();
    void profileWithoutTspl_isRefused_data();
    void profileWithoutTspl_isRefused();
    void mmToDots_roundsHalvesAwayFromZero_data();
    void mmToDots_roundsHalvesAwayFromZero();
    void missingProperties_takeTheDefaults_data();
    void missingProperties_takeTheDefaults();
    void textAlignment_followsTheEstimatedWidth_data();
    void textAlignment_followsTheEstimatedWidth();
    void freeText_cannotLeaveItsQuotesOrLine_data();
    void freeText_cannotLeaveItsQuotesOrLine();
    void chineseText_inResidentFont_isSentInGb18030();
    void placeholdersInText_areNotSubstitutedAgain();
    void rawCommand_buildsItsLine_data();
    void rawCommand_buildsItsLine();
    void rawCommand_refusals_data();
    void rawCommand_refusals();
    void rawWhitelist_acceptsExactlyItsKeywords();
    void unknownKinds_produceNothing();
    void failureInLastCommand_returnsNoBytes();
};

// The encoder reports protocol 1. Profiles are matched against that number in
// profileWithoutTspl_isRefused.
void TsplEncoderTest::protocol_isTspl()
{
    QCOMPARE(TsplEncoder().protocol(), 1);
    QVERIFY(TsplEncoder().inherits("IPrintEncoder"));
}

void TsplEncoderTest::labelFrame_encodesFiveFixedLines()
{
    PrintDocument document;
    document.add(PrintCommandKind::Size, {{"widthMm", 60}, {"heightMm", 40}});
    document.add(PrintCommandKind::Gap, {{"gapMm", 2}, {"offsetMm", 0}});
    document.add(PrintCommandKind::Density, {{"value", 8}});
    document.add(PrintCommandKind::Cls, {});
    document.add(PrintCommandKind::Print, {{"copies", 0}});
    // The copies value of 0 is written as PRINT 1, so a label is never sent with zero copies.
    const EncodedPayload payload = TsplEncoder().encode(document, tsplProfile("GB18030", 0));
    QVERIFY(payload.ok);
    QVERIFY(payload.error.isEmpty());
    QCOMPARE(payload.data,
             QByteArray("SIZE 60 mm,40 mm\r\nGAP 2 mm,0 mm\r\nDENSITY 8\r\nCLS\r\nPRINT 1\r\n"));
}

// An empty document is a success with no bytes. Callers must check ok, not whether data is empty,
// to tell this apart from a refusal.
void TsplEncoderTest::emptyDocument_encodesToNothing()
{
    const EncodedPayload payload = TsplEncoder().encode(PrintDocument(), tsplProfile());
    QVERIFY(payload.ok);
    QVERIFY(payload.data.isEmpty());
}

void TsplEncoderTest::profileWithoutTspl_isRefused_data()
{
    QTest::addColumn<QList<int>>("protocols");
    QTest::newRow("empty list") << QList<int>();
    QTest::newRow("other protocol") << QList<int>{2};
}

// Both an empty protocol list and a list without 1 are refused before any command is encoded.
void TsplEncoderTest::profileWithoutTspl_isRefused()
{
    QFETCH(QList<int>, protocols);
    PrinterProfile profile = tsplProfile();
    profile.protocols = protocols;
    const EncodedPayload payload =
        TsplEncoder().encode(documentOf(PrintCommandKind::Cls, {}), profile);
    QVERIFY(!payload.ok);
    QVERIFY(payload.data.isEmpty());
    QCOMPARE(payload.error, QStringLiteral("Profile does not support TSPL."));
}

// Dots are mm × dpi / 25.4 rounded half away from zero: 10 × 203 / 25.4 = 79.92 gives 80, -3 gives
// -23.98 and so -24, and 7 at 600 gives 165.35 and so 165. The last row would be about 4.7 × 10^10
// dots, yet 1000000000 is expected, so the result is bounded instead of overflowing an int.
void TsplEncoderTest::mmToDots_roundsHalvesAwayFromZero_data()
{
    QTest::addColumn<int>("millimetres");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("dots");
    QTest::newRow("10 mm at 203") << 10 << 203 << 80;
    QTest::newRow("40 mm at 203") << 40 << 203 << 320;
    QTest::newRow("-3 mm at 203") << -3 << 203 << -24;
    QTest::newRow("1 mm at 203") << 1 << 203 << 8;
    QTest::newRow("3 mm at 300") << 3 << 300 << 35;
    QTest::newRow("7 mm at 600") << 7 << 600 << 165;
    QTest::newRow("0 mm") << 0 << 203 << 0;
    QTest::newRow("far past any label") << 2000000000 << 600 << 1000000000;
}

void TsplEncoderTest::mmToDots_roundsHalvesAwayFromZero()
{
    QFETCH(int, millimetres);
    QFETCH(int, dpi);
    QFETCH(int, dots);
    QCOMPARE(TsplEncoder::mmToDots(millimetres, dpi), dots);
}

// With no properties, positions and sizes are 0, text uses font "3" at scale 1, barcodes use type
// 128 with the listed defaults, QR codes use L, 1 and A, and PRINT uses 1 copy.
void TsplEncoderTest::missingProperties_takeTheDefaults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("size") << int(PrintCommandKind::Size) << QByteArray("SIZE 0 mm,0 mm");
    QTest::newRow("gap") << int(PrintCommandKind::Gap) << QByteArray("GAP 0 mm,0 mm");
    QTest::newRow("density") << int(PrintCommandKind::Density) << QByteArray("DENSITY 0");
    QTest::newRow("text") << int(PrintCommandKind::Text) << QByteArray("TEXT 0,0,\"3\",0,1,1,\"\"");
    QTest::newRow("barcode") << int(PrintCommandKind::Barcode)
                             << QByteArray("BARCODE 0,0,\"128\",0,1,0,2,2,\"\"");
    QTest::newRow("qrcode") << int(PrintCommandKind::QrCode)
                            << QByteArray("QRCODE 0,0,L,1,A,0,\"\"");
    QTest::newRow("print") << int(PrintCommandKind::Print) << QByteArray("PRINT 1");
}

void TsplEncoderTest::missingProperties_takeTheDefaults()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, line);
    QCOMPARE(encodedOrFail(documentOf(kind, {}), tsplProfile()), line + "\r\n");
}

// The box is 40 mm, or 320 dots, starting at x 80. Centred text starts at 80 + 271 / 2 = 215, and
// right-aligned text at 80 + 271 = 351. Only the exact lower-case words count, so "Center" and "
// center" stay left.
void TsplEncoderTest::textAlignment_followsTheEstimatedWidth_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QByteArray>("line");
    const QVariantMap centred = {{"xMm", 10}, {"yMm", 10}, {"font", "TSS24.BF2"},
                                 {"text", "ABC"}, {"widthMm", 40}, {"textAlign", "center"}};
    // Box 320 dots, estimate round(3 × 0.68 × 24) = 49, slack 271.
    QTest::newRow("centred") << centred << QByteArray("TEXT 215,80,\"TSS24.BF2\",0,1,1,\"ABC\"");
    QVariantMap right = centred;
    right["textAlign"] = "right";
    QTest::newRow("right") << right << QByteArray("TEXT 351,80,\"TSS24.BF2\",0,1,1,\"ABC\"");
    QVariantMap capital = centred;
    capital["textAlign"] = "Center";
    QTest::newRow("capitalised is not centred")
        << capital << QByteArray("TEXT 80,80,\"TSS24.BF2\",0,1,1,\"ABC\"");
    QVariantMap blank = centred;
    blank["textAlign"] = " center";
    QTest::newRow("leading blank is not centred")
        << blank << QByteArray("TEXT 80,80,\"TSS24.BF2\",0,1,1,\"ABC\"");
    QVariantMap noBox = centred;
    noBox["widthMm"] = 0;
    QTest::newRow("no box, no alignment")
        << noBox << QByteArray("TEXT 80,80,\"TSS24.BF2\",0,1,1,\"ABC\"");
    // Cell 16 × 2 = 32: 0.62 × 32 × 2 + 0.42 × 32 + 0.35 × 32 → 64.32 → 64; slack 16.
    const QVariantMap scaled = {{"xMm", 1}, {"font", "3"}, {"text", "1. 2"}, {"widthMm", 10},
                                {"xScale", 2}, {"yScale", 0}, {"textAlign", "right"}};
    // 10 mm at x 8 gives 80 dots, an estimate of 64 leaves 16 dots, and right alignment puts x at
    // 8 + 16 = 24. yScale 0 is written as 1.
    QTest::newRow("scaled numbered font")
        << scaled << QByteArray("TEXT 24,0,\"3\",0,2,1,\"1. 2\"");
    const QVariantMap narrow = {{"font", "TSS32.BF2"}, {"text", "WWWW"}, {"widthMm", 5},
                                {"textAlign", "right"}};
    // A 5 mm box is 40 dots, narrower than four wide letters at size 32, so negative slack is
    // ignored and x stays at the box edge.
    QTest::newRow("text wider than its box stays put")
        << narrow << QByteArray("TEXT 0,0,\"TSS32.BF2\",0,1,1,\"WWWW\"");
    // The font name goes out untrimmed and the rotation unchecked. Only the bitmap path trims and
    // lower-cases font names.
    const QVariantMap rotated = {{"font", " tss24.bf2 "}, {"text", "A"}, {"rotation", -90}};
    QTest::newRow("font and rotation pass unchanged")
        << rotated << QByteArray("TEXT 0,0,\" tss24.bf2 \",-90,1,1,\"A\"");
}

void TsplEncoderTest::textAlignment_followsTheEstimatedWidth()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QByteArray, line);
    QCOMPARE(encodedOrFail(documentOf(PrintCommandKind::Text, properties), tsplProfile()),
             line + "\r\n");
}

// Double quotes become single quotes, and each control character, CR and LF included, becomes one
// space. The output therefore stays one line with its closing quote: "\r\n" becomes two spaces and
// the embedded PRINT 9 stays text.
void TsplEncoderTest::freeText_cannotLeaveItsQuotesOrLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("text quote") << int(PrintCommandKind::Text)
                                << QVariantMap{{"text", "say \"hi\""}}
                                << QByteArray("TEXT 0,0,\"3\",0,1,1,\"say 'hi'\"");
    QTest::newRow("text line break") << int(PrintCommandKind::Text)
                                     << QVariantMap{{"text", "two\nlines\r\nPRINT 9"}}
                                     << QByteArray("TEXT 0,0,\"3\",0,1,1,\"two lines  PRINT 9\"");
    QTest::newRow("barcode content") << int(PrintCommandKind::Barcode)
                                     << QVariantMap{{"content", "1\"2\r\n3"}, {"heightMm", 10}}
                                     << QByteArray("BARCODE 0,0,\"128\",80,1,0,2,2,\"1'2  3\"");
    QTest::newRow("qr content") << int(PrintCommandKind::QrCode)
                                << QVariantMap{{"content", "a\"\nb"}, {"cellWidth", 0},
                                               {"ecc", "M"}, {"mode", "A"}, {"xMm", 5}}
                                << QByteArray("QRCODE 40,0,M,1,A,0,\"a' b\"");
    // ESC starts commands a printer runs the moment it receives them, even
    // inside a quoted text; no control byte may reach it.
    QString controls = QStringLiteral("a\x1b!R\tb\x1b!.");
    controls += QChar(0);
    controls += QStringLiteral("c\x7f\x1f\x0b\x0c");
    // The characters are replaced one for one: the two ESC, the tab, the NUL, DEL and the three
    // control codes after it each become a space, so the expected line has four trailing spaces.
    QTest::newRow("text control characters")
        << int(PrintCommandKind::Text) << QVariantMap{{"text", controls}}
        << QByteArray("TEXT 0,0,\"3\",0,1,1,\"a !R b !. c    \"");
    QTest::newRow("chinese text with ESC")
        << int(PrintCommandKind::Text)
        << QVariantMap{{"text", QStringLiteral("帝王蟹\x1b!R")}, {"font", "TSS24.BF2"}}
        << gb18030(QStringLiteral("TEXT 0,0,\"TSS24.BF2\",0,1,1,\"帝王蟹 !R\""));
    QTest::newRow("barcode control characters")
        << int(PrintCommandKind::Barcode) << QVariantMap{{"content", "12\x1b!R34"}}
        << QByteArray("BARCODE 0,0,\"128\",0,1,0,2,2,\"12 !R34\"");
    QTest::newRow("qr control characters")
        << int(PrintCommandKind::QrCode) << QVariantMap{{"content", "q\x1b!."}}
        << QByteArray("QRCODE 0,0,L,1,A,0,\"q !.\"");
}

void TsplEncoderTest::freeText_cannotLeaveItsQuotesOrLine()
{
    QFETCH(int, kind);
    QFETCH(QVariantMap, properties);
    QFETCH(QByteArray, line);
    const QByteArray stream = encodedOrFail(documentOf(kind, properties), tsplProfile());
    QCOMPARE(stream, line + "\r\n");
    QList<TsplCommand> commands;
    QString error;
    QVERIFY2(TsplReader::parse(stream, &commands, &error), qPrintable(error));
    QCOMPARE(commands.size(), 1);
    // Every byte is checked, including GB18030 lead and trail bytes. These are all at or above
    // 0x81, so only the replaced control characters could fail this check.
    for (const char byte : commands.first().line)
        QVERIFY2(uchar(byte) >= 0x20 && uchar(byte) != 0x7F, qPrintable(stream.toHex(' ')));
}

// 4 mm and 10 mm become 32 and 80 dots. The whole line, not only the text, is converted to
// GB18030.
void TsplEncoderTest::chineseText_inResidentFont_isSentInGb18030()
{
    const QString text = QStringLiteral("重量: 1.25 斤");
    const QByteArray stream = encodedOrFail(
        documentOf(PrintCommandKind::Text,
                   {{"xMm", 4}, {"yMm", 10}, {"text", text}, {"font", "TSS16.BF2"}}),
        tsplProfile());
    const QByteArray expected =
        gb18030(QStringLiteral("TEXT 32,80,\"TSS16.BF2\",0,1,1,\"%1\"\r\n").arg(text));
    // If the iconv conversion failed, expected would be empty. This check stops that case from
    // being compared instead of the real bytes.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(stream, expected);
}

// The content and type are written literally. If the line were built with chained QString::arg
// calls, a %1 inside user text could be replaced by a later argument.
void TsplEncoderTest::placeholdersInText_areNotSubstitutedAgain()
{
    const QByteArray stream = encodedOrFail(
        documentOf(PrintCommandKind::Barcode, {{"content", "%1%2%3%4"}, {"type", "%5"}}),
        tsplProfile());
    QCOMPARE(stream, QByteArray("BARCODE 0,0,\"%5\",0,1,0,2,2,\"%1%2%3%4\"\r\n"));
}

// The keyword is trimmed and upper-cased. Arguments are joined by commas, with true and false as
// ON and OFF, null as an empty field, reals as written and strings unquoted. The raw tail follows
// the arguments, or starts the list when there are none.
void TsplEncoderTest::rawCommand_buildsItsLine_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("keyword trimmed and upper-cased")
        << QVariantMap{{"command", " box "}, {"arguments", QVariantList{8, 8, 400, 240, 2}}}
        << QByteArray("BOX 8,8,400,240,2");
    QTest::newRow("arguments and tail")
        << QVariantMap{{"command", "BAR"}, {"arguments", QVariantList{1, 2}},
                       {"rawTail", QStringList{"A", "B"}}}
        << QByteArray("BAR 1,2,A,B");
    QTest::newRow("bare keyword") << QVariantMap{{"command", "CLS"}} << QByteArray("CLS");
    QTest::newRow("empty lists give the bare keyword")
        << QVariantMap{{"command", "home"}, {"arguments", QVariantList()},
                       {"rawTail", QStringList()}}
        << QByteArray("HOME");
    QTest::newRow("tail alone starts the arguments")
        << QVariantMap{{"command", "DIRECTION"}, {"rawTail", QStringList{"1", "0"}}}
        << QByteArray("DIRECTION 1,0");
    QTest::newRow("booleans, null and reals")
        << QVariantMap{{"command", "SHIFT"},
                       {"arguments", QVariantList{true, QVariant(), false, 2.5, "x y"}}}
        << QByteArray("SHIFT ON,,OFF,2.5,x y");
    QTest::newRow("symbol keyword") << QVariantMap{{"command", "~!t"}} << QByteArray("~!T");
}

void TsplEncoderTest::rawCommand_buildsItsLine()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QByteArray, line);
    QCOMPARE(encodedOrFail(documentOf(PrintCommandKind::Raw, properties), tsplProfile()),
             line + "\r\n");
}

// The keyword must match a whitelist entry after trimming and upper-casing. Anything with
// arguments or a line break inside it is refused, and the message shows the upper-cased text with
// the break intact. The single argument passed by addRaw does not affect the outcome.
void TsplEncoderTest::rawCommand_refusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("arguments inside the keyword")
        << "bar 1,2" << "Unsupported TSPL raw command 'BAR 1,2'.";
    QTest::newRow("blank") << "   " << "TSPL raw command is empty.";
    QTest::newRow("missing") << QString() << "TSPL raw command is empty.";
    QTest::newRow("unknown") << "SET" << "Unsupported TSPL raw command 'SET'.";
    QTest::newRow("line break") << "CLS\r\nSELFTEST"
                                << "Unsupported TSPL raw command 'CLS\r\nSELFTEST'.";
}

void TsplEncoderTest::rawCommand_refusals()
{
    QFETCH(QString, command);
    QFETCH(QString, error);
    PrintDocument document;
    document.addRaw(command, {1});
    const EncodedPayload payload = TsplEncoder().encode(document, tsplProfile());
    QVERIFY(!payload.ok);
    QVERIFY(payload.data.isEmpty());
    QCOMPARE(payload.error, error);
}

// Each of the 42 keywords is given in lower case and must come back in its listed spelling with no
// arguments, which also covers the symbol keywords.
void TsplEncoderTest::rawWhitelist_acceptsExactlyItsKeywords()
{
    const QStringList keywords = {
        "SIZE",  "GAP",      "BLINE",   "OFFSET",  "SPEED",    "DENSITY", "DIRECTION",
        "REFERENCE", "SHIFT", "COUNTRY", "CODEPAGE", "CLS",    "FEED",    "BACKFEED",
        "BACKUP", "FORMFEED", "HOME",   "PRINT",   "SELFTEST", "BAR",     "BARCODE",
        "BOX",   "BITMAP",   "PUTBMP",  "ERASE",   "REVERSE",  "TEXT",    "QRCODE",
        "DOWNLOAD", "FILES", "KILL",    "MOVE",    "RUN",      "EOP",     "~!@",
        "~!A",   "~!C",      "~!D",     "~!F",     "~!I",      "~!T",     "ESC"};
    QCOMPARE(TsplEncoder::rawCommandWhitelist().size(), 42);
    for (const QString &keyword : keywords) {
        PrintDocument document;
        document.addRaw(keyword.toLower(), {});
        const EncodedPayload payload = TsplEncoder().encode(document, tsplProfile());
        QVERIFY2(payload.ok, qPrintable(keyword));
        QCOMPARE(payload.data, keyword.toLatin1() + "\r\n");
    }
}

// Kinds 9 and -1 are skipped without an error, so a document with unknown commands still prints
// the rest.
void TsplEncoderTest::unknownKinds_produceNothing()
{
    PrintDocument document;
    document.add(PrintCommandKind::Cls, {});
    document.add(9, {{"text", "x"}});
    document.add(-1, {});
    document.add(PrintCommandKind::Print, {{"copies", 3}});
    QCOMPARE(encodedOrFail(document, tsplProfile()), QByteArray("CLS\r\nPRINT 3\r\n"));
}

// SIZE and CLS encode fine before the unlisted FORMAT command fails. Nothing is returned, so a
// printer never receives half a label.
void TsplEncoderTest::failureInLastCommand_returnsNoBytes()
{
    PrintDocument document;
    document.add(PrintCommandKind::Size, {{"widthMm", 60}, {"heightMm", 40}});
    document.add(PrintCommandKind::Cls, {});
    document.addRaw(QStringLiteral("FORMAT"), {});
    const EncodedPayload payload = TsplEncoder().encode(document, tsplProfile());
    QVERIFY(!payload.ok);
    QVERIFY(payload.data.isEmpty());
    QCOMPARE(payload.error, QStringLiteral("Unsupported TSPL raw command 'FORMAT'."));
}

QTEST_MAIN(TsplEncoderTest)
#include "tst_tsplencoder.moc"
