/*
 * Checks that the two shipped label templates render and encode to stable TSPL. Each case loads a
 * template from the module's template folder, renders it with the shared ticket payload and the
 * generic TSPL profile, and encodes the resulting PrintDocument with TsplEncoder. The first test
 * compares the whole byte stream with a golden file. The second parses the stream back with
 * TsplReader and checks three things: the frame and native lines are exactly as expected, each
 * desktop-font text became one BITMAP, and each picture's ink lies inside the box its element
 * declares.
 */
#include "goldenfiles.h"
#include "iconvcommand.h"
#include "labelpayloads.h"
#include "labelprinterprofiles.h"
#include "print/encoders/tsplencoder.h"
#include "print/templates/jsonlabeltemplate.h"
#include "tsplreader.h"

#include <QtTest>

namespace {

// Only the module's template folder is used here, so these cases read that copy of tpl1 and tpl2
// directly instead of going through the catalogue's id resolution.
QString resourcePath(const QString &id)
{
    return QStringLiteral(":/qt/qml/Tarvos/src/print_templates/%1.json").arg(id);
}

// Converts millimetres to dots at the generic profile's 203 dpi. For example, 10 mm gives 80 dots
// and 90 mm gives 719.
int dots(int millimetres)
{
    return TsplEncoder::mmToDots(millimetres, 203);
}

} // namespace

class ShippedTemplateStreamsTest : public QObject
{
    Q_OBJECT

private slots:
    void stream_matchesGolden_data();
    void stream_matchesGolden();
    void stream_hasOneBitmapPerTextInsideItsBox_data();
    void stream_hasOneBitmapPerTextInsideItsBox();
};

void ShippedTemplateStreamsTest::stream_matchesGolden_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("tpl1") << "tpl1";
    QTest::newRow("tpl2") << "tpl2";
}

// Any change to rendering, font fallback or encoding changes these bytes, so the golden file must
// be regenerated deliberately whenever output is meant to change.
void ShippedTemplateStreamsTest::stream_matchesGolden()
{
    QFETCH(QString, id);
    JsonLabelTemplate label(id, resourcePath(id));
    PrintJob job;
    job.jobType = PrintJobType::Label;
    job.templateId = id;
    job.payload = LabelPayloads::ticketRow();
    PrintDocument document;
    QString error;
    QVERIFY2(label.render(job, LabelPrinterProfiles::genericTspl(), &document, &error),
             qPrintable(error));
    const EncodedPayload payload = TsplEncoder().encode(document, LabelPrinterProfiles::genericTspl());
    QVERIFY2(payload.ok, qPrintable(payload.error));
    QVERIFY2(GoldenFiles::matches(QStringLiteral("print/golden/%1_payload.tspl").arg(id),
                                  payload.data, &error),
             qPrintable(error));
}

// The frame column lists the lines the template's label settings produce. nativeLines lists what
// must still go out as ordinary commands. Every other text element is expected as a BITMAP.
void ShippedTemplateStreamsTest::stream_hasOneBitmapPerTextInsideItsBox_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<QByteArray>>("frame");
    QTest::addColumn<QList<QByteArray>>("nativeLines");
    QTest::newRow("tpl1") << "tpl1"
                          << QList<QByteArray>{"SIZE 80 mm,90 mm", "GAP 2 mm,0 mm", "DENSITY 8", "CLS"}
                          // The title names no desktop font: a resident font prints it,
                          // centred by its estimated width.
                          << QList<QByteArray>{IconvCommand::fromUtf8(
                                                   "TEXT 160,40,\"TSS24.BF2\",0,2,2,\"禾田生鲜超市\"",
                                                   "GB18030"),
                                               "BAR 0,110,639,4"};
    QTest::newRow("tpl2") << "tpl2"
                          << QList<QByteArray>{"SIZE 50 mm,30 mm", "GAP 2 mm,0 mm", "DENSITY 8", "CLS"}
                          << QList<QByteArray>();
}

// Renders the same way as the golden test, but checks each picture's placement instead of the
// exact bytes, so a font change on the machine can be told apart from a layout fault.
void ShippedTemplateStreamsTest::stream_hasOneBitmapPerTextInsideItsBox()
{
    QFETCH(QString, id);
    QFETCH(QList<QByteArray>, frame);
    QFETCH(QList<QByteArray>, nativeLines);
    JsonLabelTemplate label(id, resourcePath(id));
    PrintJob job;
    job.payload = LabelPayloads::ticketRow();
    PrintDocument document;
    QString error;
    QVERIFY(label.render(job, LabelPrinterProfiles::genericTspl(), &document, &error));
    const EncodedPayload payload = TsplEncoder().encode(document, LabelPrinterProfiles::genericTspl());
    QVERIFY2(payload.ok, qPrintable(payload.error));
    QList<TsplCommand> commands;
    QVERIFY2(TsplReader::parse(payload.data, &commands, &error), qPrintable(error));

    QList<QByteArray> lines;
    QList<TsplCommand> bitmaps;
    // Splits the parsed stream into pictures and every other line, so the non-bitmap part can be
    // compared exactly.
    for (const TsplCommand &command : commands) {
        if (command.keyword == "BITMAP")
            bitmaps.append(command);
        else
            lines.append(command.line);
    }
    // An extra TEXT line here would mean a desktop-font text was sent natively instead of as a
    // picture. A missing line would mean a resident-font text or bar was lost.
    QCOMPARE(lines, frame + nativeLines + QList<QByteArray>{"PRINT 1"});

    // Texts naming a desktop font, in drawing order, each drawn inside the
    // box its element declares.
    QList<QVariantMap> texts;
    // Only texts with a font family are collected, because those are the ones the encoder draws as
    // pictures. Their order must match the order of the BITMAP commands for the pairing below to
    // hold.
    for (const PrintCommand &command : document.commands) {
        if (command.kind == PrintCommandKind::Text
            && !command.properties.value("fontFamily").toString().isEmpty())
            texts.append(command.properties);
    }
    QCOMPARE(bitmaps.size(), texts.size());
    qsizetype bitmapBytes = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QVariantMap &text = texts.at(i);
        const TsplCommand &bitmap = bitmaps.at(i);
        // Builds the element's box in dots from its millimetre fields, with the same conversion
        // the encoder uses.
        const QRect box(dots(text.value("xMm").toInt()), dots(text.value("yMm").toInt()),
                        dots(text.value("widthMm").toInt()), dots(text.value("heightMm").toInt()));
        // inkBounds is relative to the picture, so it is shifted by the BITMAP position to compare
        // it with the box in label coordinates.
        const QRect ink = bitmap.inkBounds().translated(bitmap.x, bitmap.y);
        const QString where = QStringLiteral("%1: ink %2,%3 %4x%5 in box %6,%7 %8x%9")
                                  .arg(text.value("text").toString())
                                  .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                  .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        QVERIFY2(ink.left() >= box.left() && ink.right() <= box.right(), qPrintable(where));
        QVERIFY2(ink.top() >= box.top(), qPrintable(where));
        // A designer font of 16 to 22 px is 34 to 47 dots: the glyphs stay
        // within that height below the top of the box.
        QVERIFY2(ink.bottom() < box.top() + 50, qPrintable(where));
        // The picture may be no wider than the box rounded up to a whole byte. For a 400-dot box
        // that is at most 50 bytes, i.e. 400 bits.
        QVERIFY2(bitmap.widthBytes * 8 <= box.width() + 7, qPrintable(where));
        bitmapBytes += bitmap.data.size();
    }
    // Pictures of the inked text only, never of the whole label.
    const int labelBytes = (dots(document.commands.first().properties.value("widthMm").toInt()) + 7)
        / 8 * dots(document.commands.first().properties.value("heightMm").toInt());
    // The first document command carries the label size, matching the SIZE line that opens the
    // stream. For tpl1, 80 × 90 mm gives 640 dots, i.e. 80 bytes, times 719 rows, which is 57520
    // bytes. So all pictures together must stay under 28760 bytes.
    QVERIFY2(bitmapBytes < labelBytes / 2,
             qPrintable(QStringLiteral("%1 of %2").arg(bitmapBytes).arg(labelBytes)));
}

QTEST_MAIN(ShippedTemplateStreamsTest)
#include "tst_shippedtemplatestreams.moc"
