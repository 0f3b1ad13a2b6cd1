#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The subset of a label designer's saved document that labels are printed
// from. Geometry and font sizes are design pixels at 96 per inch; paper sizes
// are millimetres.

struct TemplateElementStyle
{
    double fontSize = 14;
    QString fontFamily;
    QString color;
    QString backgroundColor;
    QString borderColor;
    QString textAlign;
    int zIndex = 0;
};

struct TemplateTableColumn
{
    QString field; // trimmed, never empty
    QString header;
    double width = 0; // a relative weight
};

struct TemplateElement
{
    QString id;
    QString type; // "text", "line", "rect", "barcode", "qrcode" or "table"
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString variable; // payload key that fills the element
    bool printable = true;
    QString content; // the designer's text, printed when the payload gives none
    QString columnsVariable;
    QString footerDataVariable;
    TemplateElementStyle style;
    QList<TemplateTableColumn> columns;
    QVariantList data;
    bool showHeader = false;
    bool showFooter = false;
    bool tfootRepeat = false;
    bool autoPaginate = false;
    bool designOmitRows = false;
    bool repeatPerPage = false;
    QVariantList footerData;
    QString customScript;
};

struct DesignerTemplateDefinition
{
    QString templateId;
    int unit = 0; // 0 millimetres, 1 pixels
    double canvasWidth = 0;
    double canvasHeight = 0;
    double paperWidth = 0;
    double paperHeight = 0;
    bool hasPaperSize = false;
    QList<TemplateElement> elements; // in drawing order

    double labelWidthMm() const;
    double labelHeightMm() const;
};

// Parses one document. On failure the definition is left as it was and the
// reason goes to error (when given).
bool parseDesignerTemplate(const QByteArray &document, const QString &templateId,
                           DesignerTemplateDefinition *definition, QString *error);
bool parseTemplateElement(const QJsonObject &object, TemplateElement *element, QString *error);
TemplateElementStyle parseTemplateElementStyle(const QJsonObject &object);

// The pairwise drawing order: by zIndex, then top to bottom, elements on one
// row (y equal within a relative 1e-12) left to right. Being fuzzy, it is no
// strict weak ordering, so lists are ordered by sortTemplateElements.
bool templateElementLess(const TemplateElement &a, const TemplateElement &b);
// Stable drawing order that agrees with templateElementLess wherever the rows
// it implies are unambiguous; where they are not, a row holds the elements
// whose y is near-equal to its topmost one.
void sortTemplateElements(QList<TemplateElement> &elements);

double designPixelsToMm(double pixels);

QVariantMap buildTemplatePreview(const DesignerTemplateDefinition &definition);
