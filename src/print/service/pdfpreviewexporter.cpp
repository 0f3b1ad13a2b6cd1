#include "print/service/pdfpreviewexporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include <cmath>

namespace {

// For example, 10 mm at 203 dpi is 10 × 203 / 25.4 = 79.92, which gives 80 dots.
int toDots(double millimetres, int dpi)
{
    return int(std::round(millimetres * dpi / 25.4)); // halves away from zero
}

// A missing key uses fallback, which by default gives 0 dots. A value that does not convert to a
// number also reads as 0.
int dotsOf(const QVariantMap &properties, const char *key, int dpi, double fallback = 0)
{
    return toDots(properties.value(QLatin1String(key), fallback).toDouble(), dpi);
}

void drawText(QPainter &painter, const QVariantMap &p, int dpi)
{
    const int x = dotsOf(p, "xMm", dpi);
    const int y = dotsOf(p, "yMm", dpi);
    const int w = dotsOf(p, "widthMm", dpi);
    const int h = dotsOf(p, "heightMm", dpi);

    const QString fontName = p.value(QStringLiteral("font")).toString();
    // The pixel size comes from digits in the font name, tested in the order 32, 24, 20; anything
    // else gets 16. A yScale below 1 or missing counts as 1, so a name with "24" and yScale 2
    // gives 48 px.
    const int base = fontName.contains(QLatin1String("32"))   ? 32
            : fontName.contains(QLatin1String("24"))          ? 24
            : fontName.contains(QLatin1String("20"))          ? 20
                                                              : 16;
    const int yScale = p.value(QStringLiteral("yScale")).toInt();
    QFont font(QStringLiteral("PingFang SC"));
    font.setPixelSize(base * (yScale >= 1 ? yScale : 1));

    // Case and surrounding blanks are ignored. "center" or "middle" centres, "right" or "end"
    // aligns right, and any other value aligns left.
    const QString align =
            p.value(QStringLiteral("textAlign"), QStringLiteral("left")).toString().trimmed().toLower();
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (align == QLatin1String("center") || align == QLatin1String("middle"))
        horizontal = Qt::AlignHCenter;
    else if (align == QLatin1String("right") || align == QLatin1String("end"))
        horizontal = Qt::AlignRight;

    const QString text = p.value(QStringLiteral("text")).toString();
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(font);
    // With a full box the text is laid into it, top aligned. Otherwise it is drawn from a point
    // whose baseline is y plus the ascent, so y stays the top of the text.
    if (w >= 1 && h >= 1) {
        painter.drawText(QRect(x, y, w, h), int(horizontal | Qt::AlignTop), text);
    } else {
        const QFontMetrics metrics(font, painter.device());
        int left = x;
        // With only a width, alignment is done by shifting. With w 100, text 60 wide and centre
        // alignment, the shift is 20. Text wider than w is never moved left of x.
        if (w > 0) {
            const int advance = metrics.horizontalAdvance(text);
            const int shift = horizontal == Qt::AlignHCenter ? (w - advance) / 2
                    : horizontal == Qt::AlignRight          ? w - advance
                                                            : 0;
            if (shift > 0)
                left += shift;
        }
        painter.drawText(QPoint(left, y + metrics.ascent()), text);
    }
    painter.restore();
}

void drawBarcode(QPainter &painter, const QVariantMap &p, int dpi)
{
    const int x = dotsOf(p, "xMm", dpi);
    const int y = dotsOf(p, "yMm", dpi);
    // The height is at least 24 dots and defaults to 10 mm (80 dots at 203 dpi). The width is at
    // least 140 or 10 dots per character.
    const int height = qMax(24, dotsOf(p, "heightMm", dpi, 10));
    const QString content = p.value(QStringLiteral("content")).toString();
    const int n = int(content.size());
    const int width = qMax(140, 10 * n);

    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(x, y, width, height);
    // One 2-dot bar is drawn for every second character, 8 dots apart. "123456" gives bars at x+8,
    // x+16 and x+24. The content is written in the bottom 14-dot strip.
    for (int j = 0; j < n; j += 2)
        painter.fillRect(x + 8 + 4 * j, y + 6, 2, height - 18, Qt::black);
    painter.drawText(QRect(x, y + height - 14, width, 14), Qt::AlignCenter, content);
    painter.restore();
}

void drawQrCode(QPainter &painter, const QVariantMap &p, int dpi)
{
    const int x = dotsOf(p, "xMm", dpi);
    const int y = dotsOf(p, "yMm", dpi);
    // The cell is three times cellWidth, which defaults to 4 and gives 12, and is never below 3.
    // The frame is 12 cells square, and a 10 × 10 checkerboard sits one cell inside it. Each
    // filled cell is one dot smaller to leave gaps.
    const int cell = qMax(3, 3 * p.value(QStringLiteral("cellWidth"), 4).toInt());

    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(x, y, 12 * cell, 12 * cell);
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            if ((row + column) % 2 == 0)
                painter.fillRect(x + column * cell, y + row * cell, cell - 1, cell - 1, Qt::black);
        }
    }
    painter.restore();
}

// Arguments are dots as given, and non-numbers read as 0. BAR is x, y, width, height. BOX is x0,
// y0, x1, y1, thickness, so its width is x1 − x0 and its line is at least 1. Other commands, and
// these with too few arguments, draw nothing.
void drawRaw(QPainter &painter, const QVariantMap &p)
{
    const QString command = p.value(QStringLiteral("command")).toString();
    const QVariantList list = p.value(QStringLiteral("arguments")).toList();
    QList<int> a;
    for (const QVariant &value : list)
        a.append(value.toInt());
    if (command == QLatin1String("BAR") && a.size() >= 4) {
        painter.fillRect(a[0], a[1], a[2], a[3], Qt::black);
    } else if (command == QLatin1String("BOX") && a.size() >= 5) {
        painter.save();
        painter.setPen(QPen(Qt::black, qMax(1, a[4])));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(a[0], a[1], a[2] - a[0], a[3] - a[1]);
        painter.restore();
    }
}

// Later commands of the same kind are ignored. The pointer refers into document and stays valid
// only as long as it does.
const PrintCommand *firstOfKind(const PrintDocument &document, int kind)
{
    for (const PrintCommand &command : document.commands) {
        if (command.kind == kind)
            return &command;
    }
    return nullptr;
}

} // namespace

QString PdfPreviewExporter::previewFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a Documents location, a relative folder is used.
    const QString folder = documents.isEmpty()
            ? QStringLiteral("./print_previews")
            : QStringLiteral("%1/Tarvos/print_previews").arg(documents);
    // The result of mkpath is not checked. If the folder cannot be made, reserveFile's open fails
    // and exportPreview reports it.
    QDir().mkpath(folder);
    return folder;
}

QString PdfPreviewExporter::baseName(const QString &templateId)
{
    // For example, "  weight/label " is trimmed first and becomes "weight_label".
    const QString trimmed = templateId.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("print");
    // By code point, so a letter outside the basic plane stays one letter.
    QString name;
    const QList<uint> codePoints = trimmed.toUcs4();
    for (const uint codePoint : codePoints) {
        const char32_t c = codePoint;
        if (QChar::isLetter(c) || QChar::isDigit(c) || c == U'.' || c == U'_' || c == U'-')
            name.append(QString::fromUcs4(&c, 1));
        else
            name.append(u'_');
    }
    return name;
}

QString PdfPreviewExporter::reserveFile(const QString &stem, QFile *file)
{
    // Each preview gets a file of its own: a ticket printed without a printer
    // writes several labels within one second, and none may replace another.
    // Creating the file exclusively also keeps two processes apart.
    QString path = stem + QStringLiteral(".pdf");
    for (int number = 2; number < 1000; ++number) {
        file->setFileName(path);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // exists tells a taken name from any other open failure. On failure the file is left
        // closed, which exportPreview checks.
        if (!file->exists())
            break; // not a taken name: the folder cannot be written
        path = QStringLiteral("%1_%2.pdf").arg(stem).arg(number);
    }
    return path;
}

bool PdfPreviewExporter::exportPreview(const PrintDocument &document, const PrintJob &job,
                                       const PrinterProfile &profile, QString *filePath,
                                       QString *error)
{
    // A dpi of 0 or below falls back to 203.
    const int dpi = profile.dpi >= 1 ? profile.dpi : 203;
    QFile file;
    const QString path = reserveFile(
            QStringLiteral("%1/%2_%3").arg(previewFolder(), baseName(job.templateId),
                                           QDateTime::currentDateTime().toString(
                                                   QStringLiteral("yyyyMMdd_HHmmss"))),
            &file);

    // Without a Size command the page is 80 × 60 mm. A Size command missing either key uses the
    // same value for it.
    double widthMm = 80;
    double heightMm = 60;
    if (const PrintCommand *size = firstOfKind(document, PrintCommandKind::Size)) {
        widthMm = size->properties.value(QStringLiteral("widthMm"), 80).toDouble();
        heightMm = size->properties.value(QStringLiteral("heightMm"), 60).toDouble();
    }
    int copies = 1;
    if (const PrintCommand *print = firstOfKind(document, PrintCommandKind::Print))
        copies = qMax(1, print->properties.value(QStringLiteral("copies")).toInt());

    QPdfWriter writer(&file);
    writer.setResolution(dpi);
    // Zero margins put painter point 0,0 at the label's corner.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    // The file not being open covers the case where reserveFile found no free name.
    if (!file.isOpen() || !painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Failed to create PDF writer for '%1'.").arg(path);
        return false;
    }
    const QRect label(0, 0, toDots(widthMm, dpi), toDots(heightMm, dpi));
    for (int copy = 0; copy < copies; ++copy) {
        // Each page starts white. Size, Print and any other kinds draw nothing.
        painter.fillRect(label, Qt::white);
        for (const PrintCommand &command : document.commands) {
            switch (command.kind) {
            case PrintCommandKind::Text:
                drawText(painter, command.properties, dpi);
                break;
            case PrintCommandKind::Barcode:
                drawBarcode(painter, command.properties, dpi);
                break;
            case PrintCommandKind::QrCode:
                drawQrCode(painter, command.properties, dpi);
                break;
            case PrintCommandKind::Raw:
                drawRaw(painter, command.properties);
                break;
            default:
                break;
            }
        }
        // A new page is added only between copies, so the page count equals copies.
        if (copy + 1 < copies)
            writer.newPage();
    }
    painter.end();
    file.close();
    // The path is reported only on success.
    if (filePath)
        *filePath = path;
    return true;
}
