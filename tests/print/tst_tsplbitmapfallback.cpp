/*
 * Tests the TSPL encoder's path for drawing text as a monochrome BITMAP instead of a native TEXT
 * line. It covers how a font-family list is split, when a text is sent as a picture, and which
 * QFont is chosen for drawing. It then covers how a picture is turned into BITMAP bytes, cropped
 * to its ink, aligned in its box, rotated, and refused when it is too wide or the profile has no
 * bitmap support. Most cases encode one Text command through TsplEncoder and read the single
 * BITMAP back with TsplReader. Picture sizes depend on the one substitute font pinned by the test
 * font configuration.
 */
#include "labelprinterprofiles.h"
#include "print/encoders/tsplencoder.h"
#include "tsplreader.h"

#include <QFontInfo>
#include <QtTest>

namespace {

// A family list as a designer would write it: one quoted Latin name, one quoted CJK name, and a
// generic family. It is reused wherever a text must be drawn from a desktop font.
const char kDesignerFamilies[] = "\"Microsoft YaHei\", \"微软雅黑\", sans-serif";

// The generic TSPL profile with only the charset changed. The charset decides whether a resident
// font can carry the text or whether it must be drawn.
PrinterProfile bitmapProfile(const QString &encoding = QStringLiteral("GB18030"))
{
    PrinterProfile profile = LabelPrinterProfiles::genericTspl();
    profile.encoding = encoding;
    return profile;
}

PrintCommand textCommand(const QVariantMap &properties)
{
    return PrintCommand{PrintCommandKind::Text, properties};
}

// A 50 × 8 mm box at 10 mm, 5 mm. At 203 dpi that is x 80, y 40, 400 dots wide and 64 high. The
// text names both desktop families and a resident font, so the families force a picture.
QVariantMap designerText(const QString &text, const QString &align = QStringLiteral("left"))
{
    return {{"xMm", 10},        {"yMm", 5},           {"widthMm", 50}, {"heightMm", 8},
            {"text", text},      {"fontSizePx", 18.0}, {"textAlign", align},
            {"fontFamily", QString::fromUtf8(kDesignerFamilies)}, {"font", "TSS24.BF2"},
            {"xScale", 2},       {"yScale", 2}};
}

// The one BITMAP command a text encodes to, read back from the stream.
TsplCommand bitmapOf(const QVariantMap &properties, const PrinterProfile &profile = bitmapProfile())
{
    PrintDocument document;
    document.add(PrintCommandKind::Text, properties);
    const EncodedPayload payload = TsplEncoder().encode(document, profile);
    if (!payload.ok)
        qWarning() << payload.error;
    const QList<TsplCommand> commands = TsplReader::parseOrEmpty(payload.data);
    // A default-constructed command is returned when the stream is not exactly one BITMAP, so the
    // callers' checks on height and data fail cleanly instead of reading a missing element.
    if (commands.size() != 1 || commands.first().keyword != "BITMAP")
        return {};
    return commands.first();
}

} // namespace

class TsplBitmapFallbackTest : public QObject
{
    Q_OBJECT

private slots:
    void fontFamilies_areParsedLikeCss_data();
    void fontFamilies_areParsedLikeCss();
    void decision_data();
    void decision();
    void bitmapFont_data();
    void bitmapFont();
    void pinnedFont_isTheSubstitute();
    void emptyText_isOneLightPixel();
    void rowsArePaddedWithLightBits();
    void picture_isCutToTheInk_data();
    void picture_isCutToTheInk();
    void alignment_placesTheInkInTheBox_data();
    void alignment_placesTheInkInTheBox();
    void quotesAndLineBreaks_areDrawnNotCommands();
    void rotation_turnsThePicture();
    void widthLimit_isTheProfiles();
    void profileWithoutBitmaps_refusesFallbackText();
    void absurdSizes_areRefusedBeforeDrawing_data();
    void absurdSizes_areRefusedBeforeDrawing();
};

// Each row pins one splitting rule. Entries are comma-separated and trimmed, a matching pair of
// quotes is removed, empty entries are dropped, and a quote without a matching partner stays as
// text.
void TsplBitmapFallbackTest::fontFamilies_areParsedLikeCss_data()
{
    QTest::addColumn<QString>("familyList");
    QTest::addColumn<QStringList>("families");
    QTest::newRow("designer list") << QString::fromUtf8(kDesignerFamilies)
                                   << QStringList{"Microsoft YaHei", "微软雅黑", "sans-serif"};
    QTest::newRow("apostrophes and blanks") << " ' Noto Sans ' ,,serif, "
                                            << QStringList{"Noto Sans", "serif"};
    QTest::newRow("lone quote kept") << "\"" << QStringList{"\""};
    QTest::newRow("empty quotes dropped") << "\"\", a" << QStringList{"a"};
    QTest::newRow("mismatched quotes kept") << "\"a'" << QStringList{"\"a'"};
    QTest::newRow("empty") << "" << QStringList();
}

void TsplBitmapFallbackTest::fontFamilies_areParsedLikeCss()
{
    QFETCH(QString, familyList);
    QFETCH(QStringList, families);
    QCOMPARE(TsplEncoder::parseFontFamilies(familyList), families);
}

// A row expects a picture when it forces one, names a family that is neither generic nor resident,
// names a font that is not resident, or has text the profile's charset cannot encode. The unknown
// charset and Latin-1 rows expect a picture for the Chinese text. The GB18030 row keeps it native.
void TsplBitmapFallbackTest::decision_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("bitmap");
    const QString chinese = QStringLiteral("帝王蟹");
    QTest::newRow("forced") << QVariantMap{{"renderAsBitmap", true}, {"text", "A"}}
                            << "GB18030" << true;
    QTest::newRow("ascii in numbered font") << QVariantMap{{"text", "A"}} << "GB18030" << false;
    QTest::newRow("desktop family") << QVariantMap{{"text", "A"}, {"fontFamily", "Noto Sans"}}
                                    << "GB18030" << true;
    QTest::newRow("designer families")
        << QVariantMap{{"text", "A"}, {"font", "TSS24.BF2"},
                       {"fontFamily", QString::fromUtf8(kDesignerFamilies)}}
        << "GB18030" << true;
    // Family matching ignores case: 'tss24.bf2' counts as resident and MONOSPACE as generic, so
    // nothing here calls for a desktop font.
    QTest::newRow("generic and resident families only")
        << QVariantMap{{"text", "A"}, {"font", "TSS24.BF2"},
                       {"fontFamily", "sans-serif, 'tss24.bf2', MONOSPACE"}}
        << "GB18030" << false;
    QTest::newRow("font not resident") << QVariantMap{{"text", "A"}, {"font", "7"}}
                                       << "GB18030" << true;
    QTest::newRow("resident font after trimming")
        << QVariantMap{{"text", "A"}, {"font", " tss16.bf2 "}} << "GB18030" << false;
    QTest::newRow("chinese in BF2 font") << QVariantMap{{"text", chinese}, {"font", "TSS24.BF2"}}
                                         << "GB18030" << false;
    QTest::newRow("chinese in BF2 font, Latin-1 printer")
        << QVariantMap{{"text", chinese}, {"font", "TSS24.BF2"}} << "ISO-8859-1" << true;
    QTest::newRow("chinese in BF2 font, unknown charset")
        << QVariantMap{{"text", chinese}, {"font", "TSS24.BF2"}} << "X-NO-SUCH" << true;
    QTest::newRow("chinese in numbered font") << QVariantMap{{"text", chinese}, {"font", "3"}}
                                              << "UTF-8" << true;
}

void TsplBitmapFallbackTest::decision()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QString, encoding);
    QFETCH(bool, bitmap);
    QCOMPARE(TsplEncoder::shouldRenderAsBitmap(textCommand(properties), bitmapProfile(encoding)),
             bitmap);
}

// The designer rows match px × dpi / 96, rounded: 18 × 203 / 96 = 38.06 gives 38, 16 × 300 / 96 =
// 50, and 0.1 is kept at 1. Resident rows take their cell height times yScale, with yScale 0
// treated as 1. Stretch follows the x scale: 200 for 2 × 2, and 400 for the xScale-9 row. Stretch
// 0 means none is set for designer sizes.
void TsplBitmapFallbackTest::bitmapFont_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("stretch");
    QTest::newRow("designer size 18 at 203")
        << QVariantMap{{"fontSizePx", 18.0}, {"xScale", 2}, {"yScale", 2},
                       {"fontFamily", QString::fromUtf8(kDesignerFamilies)}}
        << 203 << "Microsoft YaHei" << 38 << 0;
    QTest::newRow("designer size at 300 dpi") << QVariantMap{{"fontSizePx", 16.0}} << 300
                                              << "PingFang SC" << 50 << 0;
    QTest::newRow("tiny designer size") << QVariantMap{{"fontSizePx", 0.1}} << 203
                                        << "PingFang SC" << 1 << 0;
    QTest::newRow("resident size 24 scaled 2 x 2")
        << QVariantMap{{"font", "TSS24.BF2"}, {"xScale", 2}, {"yScale", 2}} << 203
        << "PingFang SC" << 48 << 200;
    QTest::newRow("resident size 32") << QVariantMap{{"font", "TSS32.BF2"}} << 203
                                      << "PingFang SC" << 32 << 100;
    QTest::newRow("resident size 20") << QVariantMap{{"font", "TSS20.BF2"}, {"yScale", 0}}
                                      << 203 << "PingFang SC" << 20 << 100;
    QTest::newRow("numbered font") << QVariantMap{{"font", "3"}, {"xScale", 9}} << 203
                                   << "PingFang SC" << 16 << 400;
    QTest::newRow("generic families only") << QVariantMap{{"fontFamily", "serif, monospace"}}
                                           << 203 << "PingFang SC" << 16 << 100;
}

void TsplBitmapFallbackTest::bitmapFont()
{
    QFETCH(QVariantMap, properties);
    QFETCH(int, dpi);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(int, stretch);
    const QFont font = TsplEncoder::bitmapFont(textCommand(properties), dpi);
    QCOMPARE(font.families(), QStringList{family});
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.stretch(), stretch);
    QCOMPARE(font.styleStrategy(), QFont::PreferQuality);
}

// Every other picture size in this file depends on this substitution. If the environment's font
// configuration is missing, the failures start here.
void TsplBitmapFallbackTest::pinnedFont_isTheSubstitute()
{
    // Neither family is installed: the test font configuration makes every
    // request land on one known CJK font.
    for (const char *family : {"Microsoft YaHei", "PingFang SC"}) {
        QFont font;
        font.setFamilies({QString::fromLatin1(family)});
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"));
    }
}

// Empty text still gives a valid 1 × 1 picture. xMm 1 and yMm 2 become 8 and 16 dots, and the
// single byte has every bit set, i.e. light.
void TsplBitmapFallbackTest::emptyText_isOneLightPixel()
{
    QString error;
    const QByteArray bytes = TsplEncoder::renderTextBitmap(
        textCommand({{"xMm", 1}, {"yMm", 2}, {"renderAsBitmap", true}}), bitmapProfile(), 203,
        &error);
    QCOMPARE(bytes, QByteArray("BITMAP 8,16,1,1,0,\xFF\r\n"));
}

// A 13-pixel row needs two bytes, most significant bit first, with 1 meaning light. In row 0,
// pixel 0 clears the top bit of 0x7F, pixel 12 clears bit 4 of the second byte, and the three
// padding bits stay set, giving 0xF7. In row 1, 127 counts as dark and clears the top bit of the
// second byte, 128 does not, and the transparent pixel stays light. The negative x is written as
// given.
void TsplBitmapFallbackTest::rowsArePaddedWithLightBits()
{
    QImage picture(13, 2, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(12, 0, qRgb(100, 100, 100));
    picture.setPixel(8, 1, qRgb(127, 127, 127));
    picture.setPixel(9, 1, qRgb(128, 128, 128)); // not dark
    picture.setPixel(1, 1, qRgba(0, 0, 0, 0));   // transparent never prints
    QCOMPARE(TsplEncoder::bitmapCommand(picture, -3, 7),
             QByteArray("BITMAP -3,7,2,2,0,\x7F\xF7\xFF\x7F\r\n"));
}

void TsplBitmapFallbackTest::picture_isCutToTheInk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("align");
    QTest::newRow("chinese") << QStringLiteral("帝王蟹") << "left";
    QTest::newRow("price") << QStringLiteral("188.00元/斤") << "center";
    QTest::newRow("digits") << QStringLiteral("2026-07-01 12:33:33") << "right";
    QTest::newRow("descenders") << QStringLiteral("jgy") << "left";
}

// The rows mix CJK, digits with punctuation, and descenders under each alignment, so cropping is
// checked both above and below the baseline.
void TsplBitmapFallbackTest::picture_isCutToTheInk()
{
    QFETCH(QString, text);
    QFETCH(QString, align);
    const TsplCommand bitmap = bitmapOf(designerText(text, align));
    QVERIFY(bitmap.height > 0);
    QCOMPARE(bitmap.mode, 0);
    // Mode 0 is the only mode the encoder writes. The data must fill exactly widthBytes × height,
    // or the printer would read the next command as picture bytes.
    QCOMPARE(bitmap.data.size(), bitmap.widthBytes * bitmap.height);
    // The picture is cut to every pixel the glyphs touch; the faintest of
    // those do not print, so printed ink may stop one dot short of an edge.
    // Past the picture only the padding of the last byte follows.
    const QRect ink = bitmap.inkBounds();
    QVERIFY(ink.top() <= 1);
    QVERIFY(ink.left() <= 1);
    QVERIFY(ink.bottom() >= bitmap.height - 2);
    QVERIFY(ink.right() < bitmap.widthBytes * 8);
    QVERIFY(ink.right() + 1 >= (bitmap.widthBytes - 1) * 8);
    // A 38-dot font: the glyphs are between a third and one and a half of it.
    QVERIFY2(bitmap.height >= 13 && bitmap.height <= 57, qPrintable(QString::number(bitmap.height)));
}

void TsplBitmapFallbackTest::alignment_placesTheInkInTheBox_data()
{
    QTest::addColumn<QString>("align");
    QTest::newRow("left") << "left";
    QTest::newRow("center") << "center";
    QTest::newRow("middle") << " Middle ";
    QTest::newRow("right") << "right";
    QTest::newRow("end") << "END";
}

// Left alignment allows up to 8 dots of slack before the ink, right or end allows up to 8 after
// it, and anything else must be centred within 8. The raw value is trimmed and lower-cased first,
// so " Middle " and "END" go through the same branches.
void TsplBitmapFallbackTest::alignment_placesTheInkInTheBox()
{
    QFETCH(QString, align);
    const QString normalized = align.trimmed().toLower();
    const TsplCommand bitmap = bitmapOf(designerText(QStringLiteral("帝王蟹"), align));
    // The 8-dot tolerance absorbs the faint edge pixels that are cropped in but do not print.
    const int boxLeft = 80, boxRight = 80 + 400; // 10 mm and 50 mm at 203 dpi
    const int inkLeft = bitmap.x;
    const int inkRight = bitmap.x + bitmap.inkBounds().right();
    QVERIFY(inkLeft >= boxLeft && inkRight < boxRight);
    QVERIFY(bitmap.y >= 40 && bitmap.y < 40 + 64); // inside the 8 mm high box at 5 mm
    const int before = inkLeft - boxLeft, after = boxRight - 1 - inkRight;
    if (normalized == QLatin1String("left"))
        QVERIFY2(before <= 8, qPrintable(QString::number(before)));
    else if (normalized == QLatin1String("right") || normalized == QLatin1String("end"))
        QVERIFY2(after <= 8, qPrintable(QString::number(after)));
    else
        QVERIFY2(qAbs(before - after) <= 8, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
}

// The quotes and the CR LF belong to the drawn text. Parsing the stream back must find one BITMAP
// and the document's own PRINT 1, and never the PRINT 99 from inside the text.
void TsplBitmapFallbackTest::quotesAndLineBreaks_areDrawnNotCommands()
{
    PrintDocument document;
    document.add(PrintCommandKind::Text,
                 designerText(QStringLiteral("\"A\"\r\nPRINT 99\r\n")));
    document.add(PrintCommandKind::Print, {});
    const EncodedPayload payload = TsplEncoder().encode(document, bitmapProfile());
    QVERIFY(payload.ok);
    QList<TsplCommand> commands;
    QString error;
    QVERIFY2(TsplReader::parse(payload.data, &commands, &error), qPrintable(error));
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands.at(0).keyword, QByteArray("BITMAP"));
    QCOMPARE(commands.at(1).line, QByteArray("PRINT 1"));
}

// widthMm 0 removes the box, so alignment cannot move the picture, and only rotation changes the
// bytes. A full turn gives the upright picture, -90 equals 270, and the position stays the same.
void TsplBitmapFallbackTest::rotation_turnsThePicture()
{
    QVariantMap properties = designerText(QStringLiteral("名称"));
    properties["widthMm"] = 0;
    const TsplCommand upright = bitmapOf(properties);
    properties["rotation"] = 360;
    QCOMPARE(bitmapOf(properties).data, upright.data);
    properties["rotation"] = -90;
    const TsplCommand turned = bitmapOf(properties);
    properties["rotation"] = 270;
    QCOMPARE(bitmapOf(properties).data, turned.data);
    QCOMPARE(turned.x, upright.x);
    QCOMPARE(turned.y, upright.y);
    // The picture lies on its side: its rows are the upright one's columns,
    // its row bytes hold the upright one's rows.
    QVERIFY(turned.height <= upright.widthBytes * 8);
    QVERIFY(turned.height > (upright.widthBytes - 1) * 8);
    QCOMPARE(turned.widthBytes, (upright.height + 7) / 8);
    QCOMPARE(turned.inkBounds().width(), upright.inkBounds().height());
}

// maxBitmapWidth 0 means no profile limit. A limit of 1 gives an error that reports the measured
// width. That width is then accepted exactly, and one dot less makes the whole encode fail with no
// bytes.
void TsplBitmapFallbackTest::widthLimit_isTheProfiles()
{
    QVariantMap properties = designerText(QStringLiteral("红富士苹果 海南香蕉"));
    properties["widthMm"] = 0;
    PrinterProfile profile = bitmapProfile();
    profile.maxBitmapWidth = 0;
    QString error;
    QVERIFY(!TsplEncoder::renderTextBitmap(textCommand(properties), profile, 203, &error).isEmpty());
    profile.maxBitmapWidth = 1;
    QVERIFY(TsplEncoder::renderTextBitmap(textCommand(properties), profile, 203, &error).isEmpty());
    const QRegularExpressionMatch measured =
        QRegularExpression(QStringLiteral("^Bitmap fallback width (\\d+) exceeds printer limit 1 dots\\.$"))
            .match(error);
    QVERIFY2(measured.hasMatch(), qPrintable(error));
    const int width = measured.captured(1).toInt();
    QVERIFY(width > 100);

    profile.maxBitmapWidth = width;
    QVERIFY(!TsplEncoder::renderTextBitmap(textCommand(properties), profile, 203, &error).isEmpty());
    profile.maxBitmapWidth = width - 1;
    PrintDocument document;
    document.add(PrintCommandKind::Text, properties);
    const EncodedPayload refused = TsplEncoder().encode(document, profile);
    QVERIFY(!refused.ok);
    QVERIFY(refused.data.isEmpty());
    QCOMPARE(refused.error, QStringLiteral("Bitmap fallback width %1 exceeds printer limit %2 dots.")
                                .arg(width)
                                .arg(width - 1));
}

// The text uses numbered font 3 with Chinese, which needs a picture. Without bitmap support the
// encode fails as a whole, and even the CLS before the text is not returned.
void TsplBitmapFallbackTest::profileWithoutBitmaps_refusesFallbackText()
{
    PrinterProfile profile = bitmapProfile();
    profile.supportsBitmap = false;
    PrintDocument document;
    document.add(PrintCommandKind::Cls, {});
    document.add(PrintCommandKind::Text, {{"text", QStringLiteral("帝王蟹")}, {"font", "3"}});
    const EncodedPayload payload = TsplEncoder().encode(document, profile);
    QVERIFY(!payload.ok);
    QVERIFY(payload.data.isEmpty());
    QCOMPARE(payload.error, QStringLiteral("Printer profile does not support TSPL BITMAP fallback."));
}

// Each row would need a picture far wider or taller than any label: an enormous pixel size, a huge
// y scale, or 5000 wide letters.
void TsplBitmapFallbackTest::absurdSizes_areRefusedBeforeDrawing_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::newRow("font size") << QVariantMap{{"renderAsBitmap", true}, {"text", "A"},
                                              {"fontSizePx", 1.0e12}};
    QTest::newRow("scale") << QVariantMap{{"renderAsBitmap", true}, {"text", "A"},
                                          {"yScale", 2000000000}};
    QTest::newRow("text length") << QVariantMap{{"renderAsBitmap", true},
                                                {"text", QString(5000, QLatin1Char('W'))},
                                                {"fontSizePx", 20.0}};
}

void TsplBitmapFallbackTest::absurdSizes_areRefusedBeforeDrawing()
{
    QFETCH(QVariantMap, properties);
    PrinterProfile profile = bitmapProfile();
    // The profile limit is switched off, so the refusal can only come from the encoder's own
    // 8192-dot drawing limit, which is checked before any drawing.
    profile.maxBitmapWidth = 0;
    QString error;
    QVERIFY(TsplEncoder::renderTextBitmap(textCommand(properties), profile, 203, &error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("exceeds the drawing limit of 8192 dots")),
             qPrintable(error));
}

QTEST_MAIN(TsplBitmapFallbackTest)
#include "tst_tsplbitmapfallback.moc"
