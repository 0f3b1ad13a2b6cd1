/*
 * Draws text that the printer's resident fonts cannot show on the host and turns it into a TSPL
 * BITMAP command. shouldRenderAsBitmap decides whether a TEXT command needs this. renderTextBitmap
 * then builds the font with bitmapFont, paints only the region glyphs can reach, crops it to the
 * ink box and rotates it. bitmapCommand packs the result into one bit per dot. Size checks against
 * kDrawingLimit run before any image is allocated, and each failure writes its reason to error and
 * returns an empty array.
 */
#include "print/encoders/tsplencoder.h"

#include "print/document/printunits.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

namespace {

// Family used for drawing when the command names only generic families, or none at all.
const char kFallbackFamily[] = "PingFang SC";

// Beyond this a picture is no label text: refusing it keeps a stray font size
// or text length from allocating gigabytes.
constexpr int kDrawingLimit = 8192;

// Built-in printer font names, compared after trimming and uppercasing. A family or font outside
// this set cannot be printed as TSPL text.
const QSet<QString> &residentFonts()
{
    static const QSet<QString> fonts = {"1",         "2",         "3",         "4",        "5",
                                        "TSS16.BF2", "TSS20.BF2", "TSS24.BF2", "TSS32.BF2"};
    return fonts;
}

// CSS generic family keywords name no concrete font. They neither force a bitmap nor are handed to
// QFont.
const QSet<QString> &genericFontFamilies()
{
    static const QSet<QString> families = {"SERIF",     "SANS-SERIF",    "SANS SERIF",
                                           "MONOSPACE", "SYSTEM-UI",     "UI-SERIF",
                                           "UI-SANS-SERIF", "UI-MONOSPACE"};
    return families;
}

QString normalizedName(const QString &name)
{
    return name.trimmed().toUpper();
}

bool hasNonAscii(const QString &text)
{
    for (const QChar unit : text) {
        if (unit.unicode() > 0x7F)
            return true;
    }
    return false;
}

// Returns the first concrete family of a CSS-style list, so "sans-serif, Label Font" gives Label
// Font.
QString drawingFamily(const QString &familyList)
{
    for (const QString &family : TsplEncoder::parseFontFamilies(familyList)) {
        if (!genericFontFamilies().contains(normalizedName(family)))
            return family;
    }
    return QString::fromLatin1(kFallbackFamily);
}

// A pixel counts as ink when it is not fully transparent and its grey level, 0 to 255, is below
// the threshold.
bool isInk(QRgb pixel, int threshold)
{
    return qAlpha(pixel) != 0 && qGray(pixel) < threshold;
}

// Smallest rectangle holding every pixel darker than the threshold; null when
// there is none.
QRect inkBox(const QImage &image, int threshold)
{
    // Starts from an inverted box so the first ink pixel sets all four edges. right stays -1 when
    // no pixel is ink.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!isInk(row[x], threshold))
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Writes the message when error is given and returns false, so a caller can fail in one statement.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

// Splits on commas, skips empty pieces and strips one pair of matching quotes. For example, ' "A
// B" , ,'C'' gives [A B, C]. A lone quote character is kept, because stripping needs at least two
// characters.
QStringList TsplEncoder::parseFontFamilies(const QString &familyList)
{
    QStringList families;
    for (const QString &piece : familyList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString family = piece.trimmed();
        const bool quoted = family.size() > 1
            && ((family.startsWith(QLatin1Char('"')) && family.endsWith(QLatin1Char('"')))
                || (family.startsWith(QLatin1Char('\'')) && family.endsWith(QLatin1Char('\''))));
        if (quoted)
            family = family.mid(1, family.size() - 2).trimmed();
        if (!family.isEmpty())
            families.append(family);
    }
    return families;
}

QFont TsplEncoder::bitmapFont(const PrintCommand &command, int dpi)
{
    const QVariantMap &p = command.properties;
    QFont font;
    font.setFamilies({drawingFamily(p.value("fontFamily").toString())});
    font.setStyleStrategy(QFont::PreferQuality);
    qint64 pixelSize = 1;
    const double fontSizePx = p.value("fontSizePx").toDouble();
    if (fontSizePx > 0) {
        // Designer sizes are CSS pixels at 96 per inch. For example, 12 px at 203 dpi gives
        // round(25.375) = 25 dots.
        const double size = std::round(fontSizePx * dpi / 96.0);
        // Sizes past the limit become one past it rather than being cast, so a huge value cannot
        // overflow. Anything below 1 becomes 1.
        pixelSize = size > kDrawingLimit ? kDrawingLimit + 1 : qMax<qint64>(1, qint64(size));
    } else {
        const QString fontName = p.value("font").toString();
        // Without a designer size, the resident font name picks the glyph height. "TSS24.BF2"
        // gives 24, and a name without 32, 24 or 20 gives 16.
        int base = 16;
        if (fontName.contains(QLatin1String("32")))
            base = 32;
        else if (fontName.contains(QLatin1String("24")))
            base = 24;
        else if (fontName.contains(QLatin1String("20")))
            base = 20;
        const qint64 xScale = qMax(1, p.value("xScale", 1).toInt());
        const qint64 yScale = qMax(1, p.value("yScale", 1).toInt());
        // yScale multiplies the height, while xScale widens the glyphs through stretch. xScale 2
        // gives 200, and the stretch is capped at 400.
        pixelSize = base * yScale;
        font.setStretch(int(qMin<qint64>(400, 100 * xScale)));
    }
    // A size past the drawing limit is kept just past it, for the caller to
    // refuse.
    font.setPixelSize(int(qMin<qint64>(pixelSize, kDrawingLimit + 1)));
    return font;
}

// Checks run in order and the first hit wins. They are: the explicit flag; a named family that is
// neither generic nor resident; a font name that is not resident (default "3"); non-ASCII text on
// a font without BF2 in its name; and finally text that the profile's character set cannot hold.
bool TsplEncoder::shouldRenderAsBitmap(const PrintCommand &command, const PrinterProfile &profile)
{
    const QVariantMap &p = command.properties;
    if (p.value("renderAsBitmap").toBool())
        return true;
    for (const QString &family : parseFontFamilies(p.value("fontFamily").toString())) {
        const QString name = normalizedName(family);
        if (!genericFontFamilies().contains(name) && !residentFonts().contains(name))
            return true;
    }
    const QString font = normalizedName(p.value("font", QStringLiteral("3")).toString());
    if (!residentFonts().contains(font))
        return true;
    const QString text = p.value("text").toString();
    if (hasNonAscii(text) && !font.contains(QLatin1String("BF2")))
        return true;
    QString conversionError;
    // The conversion runs only for its error; the bytes are discarded.
    encodeText(text, profile.encoding, &conversionError);
    return !conversionError.isEmpty();
}

QByteArray TsplEncoder::renderTextBitmap(const PrintCommand &command,
                                         const PrinterProfile &profile, int dpi, QString *error)
{
    // Checked first, so nothing is drawn for a printer that could not take the result.
    if (!profile.supportsBitmap) {
        fail(error, QStringLiteral("Printer profile does not support TSPL BITMAP fallback."));
        return {};
    }
    const QVariantMap &p = command.properties;
    const QString text = p.value("text").toString();
    // Positions and box sizes become dots at the given dpi. A width of 0 means no box, and
    // alignment then has no effect.
    const int x = mmToDots(p.value("xMm").toInt(), dpi);
    const int y = mmToDots(p.value("yMm").toInt(), dpi);
    const int boxWidth = mmToDots(p.value("widthMm").toInt(), dpi);
    const int boxHeight = mmToDots(p.value("heightMm").toInt(), dpi);
    // Alignment is trimmed and lowercased here, so " Center " counts as center.
    const QString align = p.value("textAlign", QStringLiteral("left")).toString().trimmed().toLower();

    const QFont font = bitmapFont(command, dpi);
    const qint64 pixelSize = font.pixelSize();
    const auto tooLarge = [&](qint64 width, qint64 height) {
        fail(error, QStringLiteral("Bitmap fallback of %1 x %2 dots exceeds the drawing limit "
                                   "of %3 dots.")
                        .arg(QString::number(width), QString::number(height),
                             QString::number(kDrawingLimit)));
        return QByteArray();
    };
    // Refused before QFontMetrics or any image is built, since the font keeps the one-past-limit
    // size.
    if (pixelSize > kDrawingLimit)
        return tooLarge(pixelSize, pixelSize);

    const QFontMetrics metrics(font);
    const int textWidth = qMax(1, metrics.horizontalAdvance(text));
    const int textHeight = qMax(1, metrics.height());
    // Without a box, the canvas is the text's advance plus a 2-dot margin on each side. The height
    // always leaves room for the text plus the same margins.
    const qint64 canvasWidth = boxWidth > 0 ? boxWidth : qint64(textWidth) + 4;
    const qint64 canvasHeight = qMax<qint64>(boxHeight, qint64(textHeight) + 4);

    // Example with a 400-dot box and a 100-dot text: left stays 2; center gives (400 - 100) / 2 =
    // 150; right gives 400 - 100 - 2 = 298.
    qint64 left = 2;
    if (boxWidth > 0) {
        if (align == QLatin1String("center") || align == QLatin1String("middle")) {
            const qint64 spare = canvasWidth - textWidth;
            left = spare <= 1 ? 0 : spare / 2;
        } else if (align == QLatin1String("right") || align == QLatin1String("end")) {
            left = qMax<qint64>(0, canvasWidth - textWidth - 2);
        }
    }

    // Only the part of the canvas that glyphs can reach is drawn: the rest is
    // white and falls outside the ink box anyway, and a wide box then costs
    // nothing. The margins cover glyphs reaching past their advance.
    const qint64 marginX = pixelSize * qMax(100, font.stretch()) / 100 + 4;
    const qint64 marginY = pixelSize + 4;
    // Example: pixel size 25 at stretch 100 gives marginX 29. With left 150 and a 100-dot text in
    // a 400-dot box, the region spans 121 to 279, which is 158 dots wide.
    const qint64 regionLeft = qMax<qint64>(0, left - marginX);
    const qint64 regionRight = qMin(canvasWidth, left + textWidth + marginX);
    const qint64 regionHeight = qMin(canvasHeight, qint64(textHeight) + 4 + marginY);
    // Both sides are measured after clamping to the canvas, so only a region that would really be
    // drawn is refused.
    if (regionRight - regionLeft > kDrawingLimit || regionHeight > kDrawingLimit)
        return tooLarge(regionRight - regionLeft, regionHeight);

    // The image covers just the region, not the whole canvas, so its origin is regionLeft in
    // canvas coordinates.
    QImage canvas(int(regionRight - regionLeft), int(regionHeight),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::black);
        painter.setFont(font);
        // The translation maps canvas coordinates into the region image. The baseline sits 2 dots
        // below the ascent, matching the top margin.
        painter.translate(-double(regionLeft), 0);
        painter.drawText(QPoint(int(left), metrics.ascent() + 2), text);
    }

    // Threshold 250 keeps nearly white pixels inside the crop, while bitmapCommand later prints
    // only pixels darker than 128.
    const QRect ink = inkBox(canvas, 250);
    QImage picture;
    int pictureX = x;
    int pictureY = y;
    // Text with no ink, such as blanks, still yields a one-dot white picture at (x, y), which
    // prints nothing.
    if (ink.isNull()) {
        picture = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
    } else {
        picture = canvas.copy(ink);
        // The picture is placed at the crop's offset within the full canvas, so trimming the white
        // border does not shift the glyphs. roundToInt saturates a sum past the coordinate limit.
        pictureX = PrintUnits::roundToInt(double(x) + regionLeft + ink.left());
        pictureY = PrintUnits::roundToInt(double(y) + ink.top());
    }

    // Any angle is folded into 0 to 359, so -90 gives 270. The rotated picture keeps the same
    // placement point.
    const int rotation = ((p.value("rotation").toInt() % 360) + 360) % 360;
    if (rotation != 0)
        picture = picture.transformed(QTransform().rotate(rotation), Qt::FastTransformation);

    // Checked on the rotated picture, because rotation can swap width and height.
    if (profile.maxBitmapWidth > 0 && picture.width() > profile.maxBitmapWidth) {
        fail(error, QStringLiteral("Bitmap fallback width %1 exceeds printer limit %2 dots.")
                        .arg(QString::number(picture.width()),
                             QString::number(profile.maxBitmapWidth)));
        return {};
    }
    return bitmapCommand(picture, pictureX, pictureY);
}

QByteArray TsplEncoder::bitmapCommand(const QImage &picture, int x, int y)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // TSPL BITMAP takes the row width in bytes. For example, 20 dots give (20 + 7) / 8 = 3 bytes
    // per row.
    const int widthBytes = (image.width() + 7) / 8;
    QByteArray command = QStringLiteral("BITMAP %1,%2,%3,%4,0,")
                             .arg(QString::number(x), QString::number(y),
                                  QString::number(widthBytes), QString::number(image.height()))
                             .toLatin1();
    const qsizetype dataStart = command.size();
    // The data area starts zeroed and is filled in place. Rows are packed back to back, with only
    // the last byte's unused bits as padding.
    command.append(QByteArray(qsizetype(widthBytes) * image.height(), '\0'));
    auto *data = reinterpret_cast<uchar *>(command.data() + dataStart);
    for (int row = 0; row < image.height(); ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        uchar *bytes = data + qsizetype(row) * widthBytes;
        for (int column = 0; column < image.width(); ++column) {
            // Bits run most significant first, so column 9 sets bit 0x40 of byte 1.
            if (isInk(pixels[column], 128))
                bytes[column / 8] |= uchar(0x80 >> (column % 8));
        }
        // A cleared bit prints: dark pixels become 0, light ones and the
        // padding at the row's end 1.
        for (int i = 0; i < widthBytes; ++i)
            bytes[i] = uchar(~bytes[i]);
    }
    command.append("\r\n");
    return command;
}
