/*
 * Turns a designer's saved JSON into a DesignerTemplateDefinition. parseDesignerTemplate checks
 * the root, canvas, unit and paper fields, runs parseTemplateElement over the first page's
 * elements, sorts them into drawing order and only then writes the output. Fields are read through
 * tolerant readers, so a malformed optional field becomes its default, while a bad element type, a
 * non-object entry or an empty table column field fails the whole document with a message.
 */
#include "print/templates/designertemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A value of the wrong JSON kind reads as the default, never as an error.
double readNumber(const QJsonObject &object, const char *key, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

// Takes the JSON number only when it is a whole value inside int's range; 2.5 or 3e10 gives the
// fallback.
int readInteger(const QJsonObject &object, const char *key, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return fallback;
    return int(number);
}

// A missing or non-string value gives an empty string, which callers treat as unset.
QString readText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

bool readBool(const QJsonObject &object, const char *key, bool fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

QVariantList readList(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isArray() ? value.toArray().toVariantList() : QVariantList();
}

// QJsonValue::toObject yields an empty object for a missing or non-object value, so a bad style
// reads as all defaults.
QJsonObject readObject(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toObject();
}

// Always returns false, so callers can return fail(...) directly; nothing is written when error is
// null.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool isSupportedType(const QString &type)
{
    // Exact, case-sensitive match; the caller trims the type first.
    static const QStringList types = {"text", "line", "rect", "barcode", "qrcode", "table"};
    return types.contains(type);
}

bool parseTableColumns(const QJsonObject &object, QList<TemplateTableColumn> *columns,
                       QString *error)
{
    // Cleared first, so on failure the list holds only the columns read before the bad one.
    columns->clear();
    // A missing or non-array columns value leaves the table with no columns here; rendering then
    // refuses it.
    const QJsonArray entries = object.value(QLatin1String("columns")).toArray();
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            return fail(error, QStringLiteral("Table column definition must be an object."));
        const QJsonObject column = entry.toObject();
        TemplateTableColumn parsed;
        parsed.field = readText(column, "field").trimmed();
        parsed.header = readText(column, "header");
        // A zero or missing width is accepted here; only the sum over all columns is checked when
        // the table is drawn.
        parsed.width = readNumber(column, "width", 0);
        if (parsed.field.isEmpty())
            return fail(error, QStringLiteral("Table column field must not be empty."));
        columns->append(parsed);
    }
    return true;
}

} // namespace

TemplateElementStyle parseTemplateElementStyle(const QJsonObject &object)
{
    TemplateElementStyle style;
    // Fallbacks match TemplateElementStyle's own defaults, 14 and 0.
    style.fontSize = readNumber(object, "fontSize", 14);
    style.fontFamily = readText(object, "fontFamily");
    style.color = readText(object, "color");
    style.backgroundColor = readText(object, "backgroundColor");
    style.borderColor = readText(object, "borderColor");
    style.textAlign = readText(object, "textAlign");
    style.zIndex = readInteger(object, "zIndex", 0);
    return style;
}

bool parseTemplateElement(const QJsonObject &object, TemplateElement *element, QString *error)
{
    if (!element)
        return fail(error, QStringLiteral("TemplateElement output is null."));
    const QString type = readText(object, "type").trimmed();
    if (type.isEmpty())
        return fail(error, QStringLiteral("Template element type is missing."));
    if (!isSupportedType(type)) {
        // circle gets a message of its own because it is a designer shape that no renderer here
        // draws.
        if (type == QLatin1String("circle"))
            return fail(error, QStringLiteral("Element type 'circle' is not supported in Tarvos v1."));
        return fail(error, QStringLiteral("Unsupported template element type '%1'.").arg(type));
    }

    // Fields are written one by one into the caller's element, so a failed table column check
    // still leaves these set.
    element->id = readText(object, "id");
    element->type = type;
    element->x = readNumber(object, "x", 0);
    element->y = readNumber(object, "y", 0);
    element->width = readNumber(object, "width", 0);
    element->height = readNumber(object, "height", 0);
    element->variable = readText(object, "variable");
    element->printable = readBool(object, "printable", true);
    element->content = readText(object, "content");
    element->columnsVariable = readText(object, "columnsVariable");
    element->footerDataVariable = readText(object, "footerDataVariable");
    element->style = parseTemplateElementStyle(readObject(object, "style"));
    element->showHeader = readBool(object, "showHeader", false);
    element->showFooter = readBool(object, "showFooter", false);
    element->tfootRepeat = readBool(object, "tfootRepeat", false);
    element->autoPaginate = readBool(object, "autoPaginate", false);
    element->designOmitRows = readBool(object, "designOmitRows", false);
    element->repeatPerPage = readBool(object, "repeatPerPage", false);
    element->footerData = readList(object, "footerData");
    element->customScript = readText(object, "customScript");
    element->data = readList(object, "data");
    // Columns are read only for table elements.
    if (type == QLatin1String("table"))
        return parseTableColumns(object, &element->columns, error);
    return true;
}

bool parseDesignerTemplate(const QByteArray &document, const QString &templateId,
                           DesignerTemplateDefinition *definition, QString *error)
{
    if (!definition)
        return fail(error, QStringLiteral("DesignerTemplateDefinition output is null."));

    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    // Valid JSON whose root is an array or a scalar fails here too.
    if (parseError.error != QJsonParseError::NoError || !json.isObject())
        return fail(error, QStringLiteral("Failed to parse tpl.json: %1").arg(parseError.errorString()));
    const QJsonObject root = json.object();

    const QJsonArray pages = root.value(QLatin1String("pages")).toArray();
    // Only the first page is used; any later pages are ignored.
    if (pages.isEmpty() || !pages.first().isObject())
        return fail(error, QStringLiteral("tpl.json must contain at least one page object."));

    const QJsonObject canvas = readObject(root, "canvasSize");
    const double canvasWidth = readNumber(canvas, "width", 0);
    const double canvasHeight = readNumber(canvas, "height", 0);
    // Written as !(x > 0) so a missing, zero or negative size fails.
    if (!(canvasWidth > 0) || !(canvasHeight > 0))
        return fail(error, QStringLiteral("tpl.json canvasSize.width/height must be positive."));

    // Trimmed and lower-cased, so "PX" or " Pixels " select pixels; anything else, no unit
    // included, means millimetres.
    const QString unitName = readText(root, "unit").trimmed().toLower();
    const bool pixels = unitName == QLatin1String("px") || unitName == QLatin1String("pixel")
        || unitName == QLatin1String("pixels");
    const double paperWidth = readNumber(root, "paperWidth", 0);
    const double paperHeight = readNumber(root, "paperHeight", 0);

    QList<TemplateElement> elements;
    const QJsonArray entries = pages.first().toObject().value(QLatin1String("elements")).toArray();
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            return fail(error, QStringLiteral("Template element must be an object."));
        TemplateElement element;
        if (!parseTemplateElement(entry.toObject(), &element, error))
            return false;
        elements.append(element);
    }
    // Drawing order is fixed once here, so renderers can walk the elements as stored.
    sortTemplateElements(elements);

    // Written only after every check passed, so a failing document leaves the caller's definition
    // unchanged.
    definition->templateId = templateId;
    definition->unit = pixels ? 1 : 0;
    definition->canvasWidth = canvasWidth;
    definition->canvasHeight = canvasHeight;
    // A paper size counts only with both sides positive; each missing side falls back to the
    // canvas side, in the canvas unit.
    definition->hasPaperSize = paperWidth > 0 && paperHeight > 0;
    definition->paperWidth = paperWidth > 0 ? paperWidth : canvasWidth;
    definition->paperHeight = paperHeight > 0 ? paperHeight : canvasHeight;
    definition->elements = elements;
    return true;
}
