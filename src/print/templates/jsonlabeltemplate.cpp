/*
 * Prints a label from one designer JSON resource: the file is parsed on first use and cached, then
 * each job becomes a print document. render writes a fixed header of size, gap, density and clear,
 * one command per printable element in the stored drawing order, and a closing print with the copy
 * count. Text, barcode and QR positions go out in whole millimetres, while lines, boxes and tables
 * become raw BAR and BOX commands in dots at 203 dpi. elementText decides whether an element shows
 * payload data or the designer's text.
 */
#include "print/templates/jsonlabeltemplate.h"

#include "print/document/printunits.h"

#include <QFile>

namespace {

// Raw BAR and BOX geometry is computed at this resolution whatever the
// printer's: the templates were designed for 203 dpi printers.
constexpr int kRawDpi = 203;

// Whole millimetres of a design value, as text, barcode and QR commands carry.
int wholeMm(double designPixels)
{
    // 96 design pixels are 25.4 mm before PrintUnits::roundToInt makes the value whole.
    return PrintUnits::roundToInt(designPixelsToMm(designPixels));
}

int atLeastOneMm(double designPixels)
{
    // A position of 0 therefore prints at 1 mm.
    return qMax(1, wholeMm(designPixels));
}

// Printer dots of a design value, for raw commands.
int dots(double designPixels)
{
    // 96 design pixels, one inch, map to about 203 dots.
    return PrintUnits::mmToDots(designPixelsToMm(designPixels), kRawDpi);
}

// Whole millimetres of a position in raw dots; at least 1.
int dotsToMm(qint64 dotValue)
{
    return qMax(1, PrintUnits::roundToInt(double(dotValue) * 25.4 / kRawDpi));
}

int clampedDots(qint64 value)
{
    // A 64-bit dot sum goes through double and PrintUnits::roundToInt to become the int a raw
    // argument takes.
    return PrintUnits::roundToInt(double(value));
}

QString textAlignment(const QString &designAlign)
{
    // Trimmed and lower-cased: center or middle centres, right or end aligns right, anything else,
    // empty included, aligns left.
    const QString align = designAlign.trimmed().toLower();
    if (align == QLatin1String("center") || align == QLatin1String("middle"))
        return QStringLiteral("center");
    if (align == QLatin1String("right") || align == QLatin1String("end"))
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// One family enclosed in double quotes loses them; a list such as
// "A", "B" keeps its quotes, which belong to the names at its ends.
QString fontFamilyList(const QString &designFamily)
{
    QString family = designFamily.trimmed();
    if (family.size() >= 2 && family.startsWith(QLatin1Char('"'))
        && family.endsWith(QLatin1Char('"'))
        && !family.mid(1, family.size() - 2).contains(QLatin1Char('"')))
        family = family.mid(1, family.size() - 2).trimmed();
    return family;
}

void appendTableText(PrintDocument *document, qint64 xDots, qint64 yDots, const QString &text)
{
    // Table cells always use the small TSS16.BF2 font, placed in whole millimetres of at least 1.
    document->add(PrintCommandKind::Text, {{"xMm", dotsToMm(xDots)},
                                           {"yMm", dotsToMm(yDots)},
                                           {"text", text},
                                           {"font", QStringLiteral("TSS16.BF2")}});
}

} // namespace

// Nothing is read here; the resource is loaded on the first preview or render.
JsonLabelTemplate::JsonLabelTemplate(const QString &templateId, const QString &resourcePath,
                                     QObject *parent)
    : IPrintTemplate(parent)
    , m_templateId(templateId)
    , m_resourcePath(resourcePath)
{
}

int JsonLabelTemplate::jobType() const
{
    return PrintJobType::Label;
}

QStringList JsonLabelTemplate::templateIds() const
{
    return {m_templateId};
}

bool JsonLabelTemplate::load(QString *error)
{
    // State is reset first, so a failed reload drops any definition loaded before.
    m_definition = DesignerTemplateDefinition();
    m_loaded = false;
    m_loadError.clear();

    QFile resource(m_resourcePath);
    if (!resource.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("Failed to open template resource '%1'.").arg(m_resourcePath);
    } else {
        DesignerTemplateDefinition parsed;
        // On success m_loadError stays empty, as it was cleared above.
        if (parseDesignerTemplate(resource.readAll(), m_templateId, &parsed, &m_loadError)) {
            m_definition = parsed;
            m_loaded = true;
        }
    }
    if (error)
        *error = m_loadError;
    return m_loaded;
}

bool JsonLabelTemplate::ensureLoaded(QString *error)
{
    // A failed load is not final: every later call tries the file again.
    if (!m_loaded)
        return load(error);
    if (error)
        error->clear();
    return true;
}

QVariantMap JsonLabelTemplate::preview()
{
    if (!ensureLoaded(nullptr))
        return {{"templateId", m_templateId}, {"error", m_loadError}};
    return buildTemplatePreview(m_definition);
}

// The printer profile is not used; every job gets the same commands.
bool JsonLabelTemplate::render(const PrintJob &job, const PrinterProfile &, PrintDocument *document,
                               QString *error)
{
    if (!document) {
        if (error)
            *error = QStringLiteral("PrintDocument output is null.");
        return false;
    }
    if (!ensureLoaded(error))
        return false;

    document->clear();
    // Label size is rounded to whole millimetres, at least 1 each way; gap, offset and density are
    // fixed values.
    document->add(PrintCommandKind::Size,
                  {{"widthMm", qMax(1, PrintUnits::roundToInt(m_definition.labelWidthMm()))},
                   {"heightMm", qMax(1, PrintUnits::roundToInt(m_definition.labelHeightMm()))}});
    document->add(PrintCommandKind::Gap, {{"gapMm", 2}, {"offsetMm", 0}});
    document->add(PrintCommandKind::Density, {{"value", 8}});
    document->add(PrintCommandKind::Cls, {});

    const QVariantMap &payload = job.payload;
    for (const TemplateElement &element : m_definition.elements) {
        if (!element.printable)
            continue;
        const QString &type = element.type;
        if (type == QLatin1String("text"))
            renderText(element, payload, document);
        else if (type == QLatin1String("line"))
            renderLine(element, document);
        else if (type == QLatin1String("rect"))
            renderRect(element, document);
        else if (type == QLatin1String("barcode"))
            renderBarcode(element, payload, document);
        else if (type == QLatin1String("qrcode"))
            renderQrCode(element, payload, document);
        else if (type == QLatin1String("table") && !renderTable(element, payload, document, error))
            return false;
    }

    // A copy count below 1 prints one copy.
    document->add(PrintCommandKind::Print, {{"copies", qMax(1, job.copies)}});
    if (error)
        error->clear();
    return true;
}

QString JsonLabelTemplate::elementText(const TemplateElement &element,
                                       const QVariantMap &payload) const
{
    // Falls back to the designer's content for a blank variable name, a missing or null payload
    // value, or a value that reads as empty text. Example: variable weight with payload weight
    // 1.23 gives "1.23", with weight "" gives content. The lookup uses the name untrimmed.
    if (element.variable.trimmed().isEmpty())
        return element.content;
    const auto found = payload.constFind(element.variable);
    if (found == payload.constEnd() || found->isNull())
        return element.content;
    const QString text = found->toString();
    return text.isEmpty() ? element.content : text;
}

void JsonLabelTemplate::renderText(const TemplateElement &element, const QVariantMap &payload,
                                   PrintDocument *document) const
{
    const double fontSize = element.style.fontSize;
    // Font by design pixel size: 14 gives TSS16.BF2 at scale 1, 16 gives TSS24.BF2 at scale 1, 18
    // or more gives TSS24.BF2 doubled.
    const bool large = fontSize >= 16;
    const int scale = fontSize >= 18 ? 2 : 1;
    document->add(PrintCommandKind::Text,
                  {{"xMm", atLeastOneMm(element.x)},
                   {"yMm", atLeastOneMm(element.y)},
                   {"widthMm", atLeastOneMm(element.width)},
                   {"heightMm", atLeastOneMm(element.height)},
                   {"text", elementText(element, payload)},
                   {"fontSizePx", fontSize},
                   {"fontFamily", fontFamilyList(element.style.fontFamily)},
                   {"font", large ? QStringLiteral("TSS24.BF2") : QStringLiteral("TSS16.BF2")},
                   {"xScale", scale},
                   {"yScale", scale},
                   {"textAlign", textAlignment(element.style.textAlign)}});
}

void JsonLabelTemplate::renderLine(const TemplateElement &element, PrintDocument *document) const
{
    const int x = dots(element.x);
    const int y = dots(element.y);
    const int w = dots(element.width);
    const int h = dots(element.height);
    const int drawnWidth = qMax(w, 1);
    const auto thickness = [](int extent) { return extent >= 4 ? 4 : (extent == 3 ? 3 : 2); };
    const auto centred = [](int position, int extent) {
        return extent >= 4 ? position + (extent - 4) / 2 : position;
    };

    // A height under 2 dots draws a 2-dot horizontal bar; a narrower-than-tall element a vertical
    // bar; any other a horizontal one. Thickness is the cross extent capped at 4 and at least 2,
    // centred when that extent is 4 or more. Example: width 100, height 10 gives a bar at y + 3,
    // 100 wide, 4 thick; width 1, height 50 gives one at x, 2 wide, 50 high.
    QVariantList arguments;
    if (h < 2)
        arguments = {x, y, drawnWidth, 2};
    else if (drawnWidth < h)
        arguments = {centred(x, w), y, thickness(w), h};
    else
        arguments = {x, centred(y, h), drawnWidth, thickness(h)};
    document->addRaw(QStringLiteral("BAR"), arguments);
}

// BOX takes both corners in dots and a 2-dot border; converting the summed far corner rounds it
// once, so it cannot drift by the extra dot two rounded parts could add.
void JsonLabelTemplate::renderRect(const TemplateElement &element, PrintDocument *document) const
{
    // The far corner converts the designer sum, not the converted parts.
    document->addRaw(QStringLiteral("BOX"),
                     {dots(element.x), dots(element.y), dots(element.x + element.width),
                      dots(element.y + element.height), 2});
}

void JsonLabelTemplate::renderBarcode(const TemplateElement &element, const QVariantMap &payload,
                                      PrintDocument *document) const
{
    // Always Code 128; height is at least 4 mm and the element's width is not sent.
    document->add(PrintCommandKind::Barcode, {{"xMm", atLeastOneMm(element.x)},
                                              {"yMm", atLeastOneMm(element.y)},
                                              {"heightMm", qMax(4, wholeMm(element.height))},
                                              {"content", elementText(element, payload)},
                                              {"type", QStringLiteral("128")}});
}

void JsonLabelTemplate::renderQrCode(const TemplateElement &element, const QVariantMap &payload,
                                     PrintDocument *document) const
{
    // The QR side is the smaller of height and width in mm; cell width is an eighth of it kept
    // within 2 to 6, so 30 mm gives 3, 10 mm gives 2 and 60 mm gives 6.
    const int side = qMin(atLeastOneMm(element.height), atLeastOneMm(element.width));
    document->add(PrintCommandKind::QrCode, {{"xMm", atLeastOneMm(element.x)},
                                             {"yMm", atLeastOneMm(element.y)},
                                             {"ecc", QStringLiteral("M")},
                                             {"cellWidth", qBound(2, side / 8, 6)},
                                             {"mode", QStringLiteral("A")},
                                             {"rotation", 0},
                                             {"content", elementText(element, payload)}});
}

bool JsonLabelTemplate::renderTable(const TemplateElement &element, const QVariantMap &payload,
                                    PrintDocument *document, QString *error) const
{
    // Rows come from the designer's data when no variable is set, else from the payload, where a
    // missing or non-list value gives no rows.
    const QVariantList rows = element.variable.trimmed().isEmpty()
        ? element.data
        : payload.value(element.variable).toList();
    const qint64 x = dots(element.x);
    const qint64 y = dots(element.y);
    const qint64 width = qMax(dots(element.width), 1);
    const qint64 height = dots(element.height);
    // Row height is 24 design pixels, about 50 dots, in pixel templates and 8, about 17 dots,
    // otherwise, with a floor of 20 dots.
    const qint64 rowHeight = qMax(20, dots(m_definition.unit == 1 ? 24 : 8));
    const qint64 headerHeight = element.showHeader ? rowHeight : 0;
    // Rows that fit below the header, at least one: height 200, row 50 and a header give 3; an
    // element shorter than a row still takes one.
    const qint64 fitting =
        qMax<qint64>(1, qMax(qMax(height, rowHeight) - headerHeight, rowHeight) / rowHeight);
    const qint64 visibleRows = qMin<qint64>(rows.size(), fitting);
    // Extra rows are dropped, and an empty table still gets one blank row of height.
    const qint64 tableHeight = headerHeight + rowHeight * qMax<qint64>(visibleRows, 1);

    document->addRaw(QStringLiteral("BOX"), {clampedDots(x), clampedDots(y),
                                             clampedDots(x + width), clampedDots(y + tableHeight), 2});

    double weightSum = 0;
    for (const TemplateTableColumn &column : element.columns)
        weightSum += column.width;
    // Needs at least one column and a positive weight sum, which also keeps the division below
    // from being by zero.
    if (element.columns.isEmpty() || !(weightSum > 0)) {
        if (error)
            *error = QStringLiteral("Table columns must declare positive width.");
        return false;
    }

    // Column widths share the table width by weight; the last takes the rest.
    QList<qint64> columnLefts;
    qint64 left = x;
    // Example: weights 1 and 3 over 400 dots put the one separator 100 dots in, and the last
    // column runs to the right edge.
    for (qsizetype k = 0; k < element.columns.size(); ++k) {
        columnLefts.append(left);
        if (k + 1 == element.columns.size())
            break;
        left += PrintUnits::roundToInt(element.columns.at(k).width / weightSum * double(width));
        document->addRaw(QStringLiteral("BAR"),
                         {clampedDots(left), clampedDots(y), 2, clampedDots(tableHeight)});
    }
    // visibleRows + 1 rules: the first under the header, or on the top edge without one, then one
    // below each row.
    for (qint64 i = 0; i <= visibleRows; ++i) {
        document->addRaw(QStringLiteral("BAR"),
                         {clampedDots(x), clampedDots(y + headerHeight + i * rowHeight),
                          clampedDots(width), 2});
    }

    if (element.showHeader) {
        for (qsizetype k = 0; k < element.columns.size(); ++k)
            appendTableText(document, columnLefts.at(k) + 6, y + 6, element.columns.at(k).header);
    }
    for (qint64 r = 0; r < visibleRows; ++r) {
        const QVariantMap row = rows.at(r).toMap();
        for (qsizetype k = 0; k < element.columns.size(); ++k) {
            // Cells are inset 6 dots; a row that is not a map, or a missing field, prints empty
            // text.
            appendTableText(document, columnLefts.at(k) + 6, y + headerHeight + 6 + r * rowHeight,
                            row.value(element.columns.at(k).field).toString());
        }
    }
    return true;
}
