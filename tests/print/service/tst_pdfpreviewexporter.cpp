/*
 * Checks the PDF preview exporter end to end by reading its output back through external poppler
 * tools. Each data row builds a PrintDocument, and exportPreview writes a PDF for a profile of a
 * given dpi. pageSetUp compares the page count and the page size in points that pdfinfo prints.
 * drawing renders page one to a grayscale image at 203 dpi with pdftoppm and probes small
 * rectangles, each of which must hold ink or stay blank. Probes sit a dot or two inside shape
 * edges, because smoothing turns the edges grey.
 */
#include "print/service/pdfpreviewexporter.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

// Lets PrintDocument be a QTest data column, which addColumn and QFETCH both need.
Q_DECLARE_METATYPE(PrintDocument)

namespace {

// Wraps ready-made commands in a document without going through addRaw, so rows can mix kinds such
// as Size and Print.
PrintDocument documentOf(const QList<PrintCommand> &commands)
{
    PrintDocument document;
    document.commands = commands;
    return document;
}

// Adds the raw command to an empty document and takes its first command, so the command carries
// whatever fields addRaw fills in rather than ones built by hand.
PrintCommand raw(const QString &command, const QVariantList &arguments)
{
    PrintDocument document;
    document.addRaw(command, arguments);
    return document.commands.constFirst();
}

// The copy count rides on a Print command; the pageSetUp rows show it becoming the page count.
PrintCommand copiesCommand(int copies)
{
    return {PrintCommandKind::Print, {{"copies", copies}}};
}

// Returns only standard output, decoded as UTF-8, after waiting at most 30 seconds; if the program
// cannot start the text is empty, and the caller's regex checks fail and print that empty text.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page rendered at 203 dpi, so that one pixel is one dot of a
// 203-dpi preview.
QImage firstPage(const QString &pdf)
{
    const QString base = QDir(QDir::tempPath()).filePath(QStringLiteral("page"));
    // Removing the old output first means a failed render leaves no file, so the QImage below is
    // null instead of showing an earlier case's page.
    QFile::remove(base + QStringLiteral(".pgm"));
    // -singlefile names the output base plus .pgm with no page suffix, -gray gives one grey level
    // per pixel, and -f 1 starts at page one.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("203"),
                                     QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                     QStringLiteral("-f"), QStringLiteral("1"), pdf, base});
    return QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int darkestIn(const QImage &page, const QRect &area)
{
    // Starts at white and keeps the lowest grey level seen; both edges are included because
    // QRect::right() is left + width - 1, so QRect(11, 11, 2, 2) reads dots 11 and 12 in each
    // direction.
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = qMin(darkest, qGray(page.pixel(x, y)));
    }
    return darkest;
}

// Edges of shapes are smoothed: ink is clearly dark, paper clearly light.
bool hasInk(const QImage &page, const QRect &area)
{
    // A level from 160 to 229 counts as neither ink nor paper, so a probe that lands on a smoothed
    // edge fails both checks.
    return darkestIn(page, area) < 160;
}

bool isBlank(const QImage &page, const QRect &area)
{
    return darkestIn(page, area) >= 230;
}

} // namespace

// The preview drawn by the exporter, read back with poppler: page set-up from
// pdfinfo, what is drawn where from a 203-dpi rendering of the first page.
class PdfPreviewExporterTest : public QObject
{
    Q_OBJECT

private slots:
    void pageSetUp_data();
    void pageSetUp();
    void drawing_data();
    void drawing();
};

// Rows give the document, the page count pdfinfo must print and the size in whole points; 80 x 60
// mm is 80 / 25.4 * 72 ≈ 227 by 60 / 25.4 * 72 ≈ 170 points, the size used when no Size command
// gives both keys.
void PdfPreviewExporterTest::pageSetUp_data()
{
    QTest::addColumn<PrintDocument>("document");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("pageSize"); // in points, as pdfinfo prints it

    // 40 x 30 mm is about 113.4 x 85.0 points.
    const PrintCommand size{PrintCommandKind::Size, {{"widthMm", 40}, {"heightMm", 30}}};
    QTest::newRow("no size and no print: 80 x 60 mm, one page")
            << PrintDocument() << 1 << "227 x 170";
    QTest::newRow("size without its keys: 80 x 60 mm")
            << documentOf({{PrintCommandKind::Size, {}}}) << 1 << "227 x 170";
    QTest::newRow("40 x 30 mm, three copies") << documentOf({size, copiesCommand(3)}) << 3
                                              << "113 x 85";
    // Copy counts below one still yield a single page, as the zero and negative rows show.
    QTest::newRow("zero copies: one page") << documentOf({size, copiesCommand(0)}) << 1
                                           << "113 x 85";
    QTest::newRow("negative copies: one page") << documentOf({size, copiesCommand(-2)}) << 1
                                               << "113 x 85";
    // Only the first Size and the first Print count: 2 pages of 40 x 30 mm, although later
    // commands ask for 90 x 90 mm and 5 copies.
    QTest::newRow("the first size and print count")
            << documentOf({size, copiesCommand(2),
                           {PrintCommandKind::Size, {{"widthMm", 90}, {"heightMm", 90}}},
                           copiesCommand(5)})
            << 2 << "113 x 85";
}

void PdfPreviewExporterTest::pageSetUp()
{
    QFETCH(PrintDocument, document);
    QFETCH(int, pages);
    QFETCH(QString, pageSize);

    PrintJob job;
    job.templateId = QStringLiteral("page_setup");
    PrinterProfile profile;
    profile.dpi = 203;
    QString path;
    QString error;
    // The written path comes back through the out-parameter, and the error text becomes the
    // failure message.
    QVERIFY2(PdfPreviewExporter::exportPreview(document, job, profile, &path, &error),
             qPrintable(error));
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // The \n after the count keeps an expected 1 from matching a printed 12.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
             qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+%1 pts").arg(pageSize))),
             qPrintable(info));
}

// Rows give the document, the profile dpi, the rectangles that must hold ink and the ones that
// must stay blank, all in pixels of the 203-dpi rendering.
void PdfPreviewExporterTest::drawing_data()
{
    QTest::addColumn<PrintDocument>("document");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QList<QRect>>("inked");
    QTest::addColumn<QList<QRect>>("blank");

    // BAR 10, 10, 40, 20 covers dots 10 to 49 across and 10 to 29 down, as the probes below check.
    const PrintCommand bar = raw(QStringLiteral("BAR"), {10, 10, 40, 20});
    // One probe just inside each of two opposite corners of the bar.
    const QList<QRect> barInk = {QRect(11, 11, 2, 2), QRect(47, 27, 2, 2)};
    // Bands above (rows 0–7), below (rows 32–41) and to the right (columns 52–59), each at least
    // two dots clear of the bar.
    const QList<QRect> aroundBar = {QRect(0, 0, 60, 8), QRect(0, 32, 60, 10), QRect(52, 10, 8, 20)};
    QTest::newRow("BAR in dots, exactly") << documentOf({bar}) << 203 << barInk << aroundBar;
    QTest::newRow("resolution 0 draws at 203 dpi") << documentOf({bar}) << 0 << barInk << aroundBar;
    // At 406 dpi every argument is doubled, and 20 dots at 406 dpi is the same length as 10 dots
    // at 203 dpi, so the same probes hold.
    QTest::newRow("406 dpi: the same dots at half the size")
            << documentOf({raw(QStringLiteral("BAR"), {20, 20, 80, 40})}) << 406 << barInk
            << aroundBar;
    // The lower-case name is not taken as BAR, so the whole 80 x 60 area must stay blank.
    QTest::newRow("bar in lower case draws nothing")
            << documentOf({raw(QStringLiteral("bar"), {10, 10, 40, 20})}) << 203 << QList<QRect>()
            << QList<QRect>{QRect(0, 0, 80, 60)};
    QTest::newRow("BOX with four arguments draws nothing")
            << documentOf({raw(QStringLiteral("BOX"), {10, 10, 100, 60})}) << 203
            << QList<QRect>() << QList<QRect>{QRect(0, 0, 120, 80)};
    // The probes straddle the edges at 9–10 and 99–100 across and 9–10 and 59–60 down. The blank
    // interior starts at 16 = 10 + 6, so the 6-dot thickness lies inside the box, and nothing may
    // reach past dot 105 on the right.
    QTest::newRow("BOX outline with its thickness")
            << documentOf({raw(QStringLiteral("BOX"), {10, 10, 100, 60, 6})}) << 203
            << QList<QRect>({QRect(9, 30, 2, 10), QRect(99, 30, 2, 10), QRect(50, 9, 10, 2),
                             QRect(50, 59, 10, 2)})
            << QList<QRect>({QRect(16, 16, 78, 38), QRect(106, 0, 20, 80)});

    // Three characters give a code 140 dots wide from x 0. It has ink at the stripes at 8–9 and
    // 16–17, a blank gap at 12–13 between them, ink at 139–141 at its right end and none from 144
    // on. heightMm 10 is 80 dots, so the probe at y 60 still falls inside the bars.
    const PrintCommand shortCode{PrintCommandKind::Barcode,
                                 {{"xMm", 0}, {"yMm", 0}, {"heightMm", 10}, {"content", "123"}}};
    QTest::newRow("barcode of 3 characters: 140 dots wide, 2 stripes")
            << documentOf({shortCode}) << 203
            << QList<QRect>({QRect(8, 30, 2, 1), QRect(16, 30, 2, 1), QRect(139, 30, 3, 1),
                             QRect(8, 60, 2, 1)})
            << QList<QRect>({QRect(12, 20, 2, 20), QRect(20, 20, 110, 20), QRect(144, 20, 30, 20)});
    // No heightMm is given, yet the probes at y 30 must find ink. For 20 characters the code ends
    // with ink at 199–201, and the long gap at 88–187 must be blank.
    const PrintCommand longCode{PrintCommandKind::Barcode,
                                {{"xMm", 0}, {"yMm", 0}, {"content", "12345678901234567890"}}};
    QTest::newRow("barcode of 20 characters: 200 dots wide, 10 stripes")
            << documentOf({longCode}) << 203
            << QList<QRect>({QRect(8, 30, 2, 1), QRect(80, 30, 2, 1), QRect(199, 30, 3, 1)})
            << QList<QRect>({QRect(12, 20, 2, 20), QRect(84, 20, 2, 20), QRect(88, 20, 100, 20),
                             QRect(204, 20, 30, 20)});

    // Cells begin at dots 3 and 9 with a blank cell at 6 between them, and nothing may lie from
    // dot 40 on.
    QTest::newRow("QR code with cell width 0: 3-dot cells")
            << documentOf({{PrintCommandKind::QrCode, {{"xMm", 0}, {"yMm", 0}, {"cellWidth", 0}}}})
            << 203 << QList<QRect>({QRect(3, 3, 2, 2), QRect(9, 3, 2, 2), QRect(35, 10, 3, 1)})
            << QList<QRect>({QRect(6, 3, 2, 2), QRect(40, 0, 20, 40)});
    // Cells of 6 dots: a checkerboard of 50 inked cells inside a blank border.
    QList<QRect> inkedCells, blankCells;
    // Cell (row, column) spans dots 6 * column to 6 * column + 5, and each 3 x 3 probe sits one
    // dot in, away from the smoothed edges. Row 1, column 1 gives QRect(7, 7, 3, 3), inked because
    // 1 + 1 is even; row 1, column 2 gives QRect(13, 7, 3, 3), blank.
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column)
            ((row + column) % 2 == 0 ? inkedCells : blankCells)
                    << QRect(column * 6 + 1, row * 6 + 1, 3, 3);
    }
    // Strips inside column 0 (dots 0–5) and column 11 (dots 66–71), running 66 dots down from dot
    // 2, form the blank border.
    blankCells << QRect(2, 2, 3, 66) << QRect(67, 2, 3, 66);
    QTest::newRow("QR code checkerboard")
            << documentOf({{PrintCommandKind::QrCode, {{"xMm", 0}, {"yMm", 0}, {"cellWidth", 2}}}})
            << 203 << inkedCells << blankCells;

    // yMm 10 is dot 80: the glyphs sit between it and one ascent below.
    const QVariantMap pointText = {{"xMm", 0}, {"yMm", 10}, {"font", "TSS24.BF2"}, {"text", "HHHH"},
                                   {"textAlign", "right"}};
    // Ink starts at x 0 and at dot 80, and nothing may lie in the 78 rows above, although the
    // alignment asks for right.
    QTest::newRow("text without a width: at its point, whatever its alignment")
            << documentOf({{PrintCommandKind::Text, pointText}}) << 203
            << QList<QRect>{QRect(0, 80, 20, 30)} << QList<QRect>({QRect(0, 0, 200, 78)});
    // A 40 x 10 mm box is about 320 x 80 dots at 203 dpi.
    QVariantMap boxedText = {{"xMm", 0},       {"yMm", 0},       {"widthMm", 40},
                             {"heightMm", 10}, {"font", "TSS24.BF2"}, {"text", "HH"}};
    // ' Right ', with blanks and a capital, still aligns right: two glyphs end at dot 320, with
    // ink at 280–319 and none before dot 250.
    boxedText.insert("textAlign", " Right ");
    QTest::newRow("text in its box, aligned right")
            << documentOf({{PrintCommandKind::Text, boxedText}}) << 203
            << QList<QRect>{QRect(280, 0, 40, 40)} << QList<QRect>{QRect(0, 0, 250, 80)};
    // middle centres the glyphs on dot 160: ink at 140–179, blank across 0–119 and across 200–319.
    boxedText.insert("textAlign", "middle");
    QTest::newRow("text in its box, centred")
            << documentOf({{PrintCommandKind::Text, boxedText}}) << 203
            << QList<QRect>{QRect(140, 0, 40, 40)}
            << QList<QRect>({QRect(0, 0, 120, 80), QRect(200, 0, 120, 80)});
}

void PdfPreviewExporterTest::drawing()
{
    QFETCH(PrintDocument, document);
    QFETCH(int, dpi);
    QFETCH(QList<QRect>, inked);
    QFETCH(QList<QRect>, blank);

    PrintJob job;
    job.templateId = QStringLiteral("drawing");
    PrinterProfile profile;
    profile.dpi = dpi;
    QString path;
    QString error;
    QVERIFY2(PdfPreviewExporter::exportPreview(document, job, profile, &path, &error),
             qPrintable(error));
    // Only page one is rendered, and each row draws on one page.
    const QImage page = firstPage(path);
    QVERIFY(!page.isNull());
    for (const QRect &area : inked)
        QVERIFY2(hasInk(page, area), qPrintable(QStringLiteral("no ink in %1,%2 %3x%4")
                                                        .arg(area.x()).arg(area.y())
                                                        .arg(area.width()).arg(area.height())));
    for (const QRect &area : blank)
        QVERIFY2(isBlank(page, area), qPrintable(QStringLiteral("ink in %1,%2 %3x%4")
                                                         .arg(area.x()).arg(area.y())
                                                         .arg(area.width()).arg(area.height())));
}

QTEST_MAIN(PdfPreviewExporterTest)
#include "tst_pdfpreviewexporter.moc"
