/*
 * Draws the built-in price label as printer commands in a PrintDocument, from the job's payload.
 * render clears the document, then either draws the fixed 60 × 40 mm layout or, for a job tagged
 * as a self-test, hands over to renderSample for the larger sample label. The helpers in the
 * unnamed namespace add the shared frame (size, gap, density, clear), barcode, QR code and print
 * commands, with positions in whole millimetres. appendGridTable alone writes raw BOX and BAR
 * commands in printer dots.
 */
#include "print/templates/weightlabeltemplate.h"

namespace {

// Used only to turn millimetres into dots for the raw table commands; the other commands carry
// millimetres.
constexpr int kDotsPerMm = 8;
const char kSelfTestTag[] = "self-test";
const char kSampleQrText[] = "https://labels.example.com/tspl-test";

QVariantMap textAt(int xMm, int yMm, const QString &text, const QString &font)
{
    return {{"xMm", xMm}, {"yMm", yMm}, {"text", text}, {"font", font}};
}

// Must come before the content: it sets the label size, a fixed 2 mm gap and density 8, then adds
// Cls.
void appendLabelFrame(PrintDocument *document, int widthMm, int heightMm)
{
    document->add(PrintCommandKind::Size, {{"widthMm", widthMm}, {"heightMm", heightMm}});
    document->add(PrintCommandKind::Gap, {{"gapMm", 2}, {"offsetMm", 0}});
    document->add(PrintCommandKind::Density, {{"value", 8}});
    document->add(PrintCommandKind::Cls, {});
}

void appendBarcode(PrintDocument *document, int xMm, int yMm, int heightMm, const QString &content)
{
    document->add(PrintCommandKind::Barcode, {{"xMm", xMm},
                                              {"yMm", yMm},
                                              {"heightMm", heightMm},
                                              {"content", content},
                                              {"type", "128"}});
}

void appendQrCode(PrintDocument *document, int xMm, int yMm, int cellWidth, const QString &content)
{
    document->add(PrintCommandKind::QrCode, {{"xMm", xMm},
                                             {"yMm", yMm},
                                             {"ecc", "M"},
                                             {"cellWidth", cellWidth},
                                             {"mode", "A"},
                                             {"rotation", 0},
                                             {"content", content}});
}

// Copies below one still print once; for example, copies 0 or -3 gives 1.
void appendPrint(PrintDocument *document, const PrintJob &job)
{
    document->add(PrintCommandKind::Print, {{"copies", qMax(1, job.copies)}});
}

} // namespace

WeightLabelTemplate::WeightLabelTemplate(QObject *parent)
    : IPrintTemplate(parent)
{
}

int WeightLabelTemplate::jobType() const
{
    return PrintJobType::Label;
}

QStringList WeightLabelTemplate::templateIds() const
{
    return {QStringLiteral("weight_label")};
}

QString WeightLabelTemplate::payloadText(const QVariantMap &payload, const QString &key,
                                         const QString &fallback)
{
    // A key holding a null value counts as missing, while an empty string is returned as it is.
    const auto found = payload.constFind(key);
    if (found == payload.constEnd() || found->isNull())
        return fallback;
    return found->toString();
}

bool WeightLabelTemplate::render(const PrintJob &job, const PrinterProfile &, PrintDocument *document,
                                 QString *error)
{
    if (!document) {
        if (error)
            *error = QStringLiteral("PrintDocument output is null.");
        return false;
    }
    // The payload values are read before the self-test check; the sample path reads its own
    // payload values instead.
    const QVariantMap &payload = job.payload;
    const QString name = payloadText(payload, "name", QStringLiteral("未命名商品"));
    const QString weight = payloadText(payload, "weight", QStringLiteral("0.00"));
    const QString unit = payloadText(payload, "unit", QStringLiteral("kg"));
    const QString barcode = payloadText(payload, "barcode", QStringLiteral("123456789012"));
    const QString total = payloadText(payload, "total", QStringLiteral("0.00"));

    // Cleared before anything is added, so a reused document holds only this label.
    document->clear();
    if (job.tag == QLatin1String(kSelfTestTag)) {
        renderSample(job, document);
        return true;
    }

    const QString font = QStringLiteral("TSS16.BF2");
    // Name, weight and amount lines start 4 mm from the left at 6 mm steps (y 4, 10, 16). The
    // barcode below runs from y 22 to 32, and the QR code sits at x 42.
    appendLabelFrame(document, 60, 40);
    document->add(PrintCommandKind::Text, textAt(4, 4, name, font));
    // One substitution step: a payload text holding "%1" prints as typed.
    document->add(PrintCommandKind::Text,
                  textAt(4, 10, QStringLiteral("重量: %1 %2").arg(weight, unit), font));
    document->add(PrintCommandKind::Text, textAt(4, 16, QStringLiteral("金额: %1").arg(total), font));
    appendBarcode(document, 4, 22, 10, barcode);
    // Without a qrText the QR code carries the barcode's content.
    appendQrCode(document, 42, 4, 3, payloadText(payload, "qrText", barcode));
    appendPrint(document, job);
    return true;
}

void WeightLabelTemplate::renderSample(const PrintJob &job, PrintDocument *document)
{
    // The sample uses its own defaults, so a self-test prints even with an empty payload.
    const QString barcode = payloadText(job.payload, "barcode", QStringLiteral("6901234567890"));
    const QString qrText =
        payloadText(job.payload, "qrText", QString::fromLatin1(kSampleQrText));

    appendLabelFrame(document, 80, 90);
    document->add(PrintCommandKind::Text,
                  textAt(3, 3, QStringLiteral("TSPL中文打印测试"), QStringLiteral("TSS24.BF2")));
    document->add(PrintCommandKind::Text,
                  textAt(3, 12, QStringLiteral("小字 16x16"), QStringLiteral("TSS16.BF2")));
    document->add(PrintCommandKind::Text,
                  textAt(3, 18, QStringLiteral("中字 20x20"), QStringLiteral("TSS20.BF2")));
    document->add(PrintCommandKind::Text,
                  textAt(3, 26, QStringLiteral("大字 24x24"), QStringLiteral("TSS24.BF2")));
    document->add(PrintCommandKind::Text,
                  textAt(3, 36, QStringLiteral("超大字 32x32"), QStringLiteral("TSS32.BF2")));
    // Three rows below a 6 mm header give a 6 + 3 × 7 = 27 mm table from y 48 to 75, above the
    // barcode at y 80.
    appendGridTable(document, 3, 48, 68, 6, 7,
                    {QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("重量"),
                     QStringLiteral("金额")},
                    {{QStringLiteral("红富士苹果"), "12.80", "1.25", "16.00"},
                     {QStringLiteral("海南香蕉"), "6.60", "2.10", "13.86"},
                     {QStringLiteral("麒麟西瓜"), "4.20", "3.80", "15.96"}});
    appendBarcode(document, 3, 80, 8, barcode);
    appendQrCode(document, 56, 10, 4, qrText);
    appendPrint(document, job);
}

void WeightLabelTemplate::appendGridTable(PrintDocument *document, int x, int y, int width,
                                          int headerHeight, int rowHeight,
                                          const QStringList &headers,
                                          const QList<QStringList> &rows)
{
    // The columns are fixed; width only sets the frame and the row rules.
    static const int columnWidths[] = {24, 14, 14, 16};
    constexpr int columnCount = 4;
    const int n = int(rows.size());
    const int d = kDotsPerMm;

    // The box is given as corners in dots with a line width of 2. For the sample (x 3, y 48, width
    // 68, header 6, row 7, three rows) it runs from (24, 384) to (568, 600), i.e. down to y 75 mm.
    document->addRaw(QStringLiteral("BOX"),
                     {x * d, y * d, (x + width) * d, (y + headerHeight + rowHeight * n) * d, 2});
    // n + 1 horizontal rules: the header's underline and one under each row. The last one lies on
    // the box's bottom edge; in the sample they fall at 54, 61, 68 and 75 mm.
    for (int i = 0; i <= n; ++i) {
        document->addRaw(QStringLiteral("BAR"),
                         {x * d, (y + headerHeight + i * rowHeight) * d, width * d, 2});
    }
    int c = x;
    // Only the three inner column borders are drawn, since the box supplies the outer ones. In the
    // sample they land at 27, 41 and 55 mm, which is 216, 328 and 440 dots.
    for (int column = 0; column < columnCount - 1; ++column) {
        c += columnWidths[column];
        document->addRaw(QStringLiteral("BAR"),
                         {c * d, y * d, 2, (headerHeight + rowHeight * n) * d});
    }

    const QString font = QStringLiteral("TSS16.BF2");
    // Text starts 1 mm inside its column. Column j starts at x + 1 plus the widths before it,
    // giving 4, 28, 42 and 56 mm in the sample.
    const auto columnX = [&](int column) {
        int left = x + 1;
        for (int before = 0; before < column; ++before)
            left += columnWidths[before];
        return left;
    };
    // Headers or cells beyond the fourth are not drawn; shorter lists leave the remaining columns
    // empty.
    for (int j = 0; j < qMin(int(headers.size()), columnCount); ++j)
        document->add(PrintCommandKind::Text, textAt(columnX(j), y + 1, headers.at(j), font));
    for (int r = 0; r < n; ++r) {
        const QStringList &cells = rows.at(r);
        for (int j = 0; j < qMin(int(cells.size()), columnCount); ++j) {
            document->add(PrintCommandKind::Text,
                          textAt(columnX(j), y + headerHeight + 1 + r * rowHeight, cells.at(j),
                                 font));
        }
    }
}
