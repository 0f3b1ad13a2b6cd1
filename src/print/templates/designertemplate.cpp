/*
 * Puts designer elements into drawing order and turns a parsed definition into the preview map QML
 * shows. sortTemplateElements first stable-sorts by zIndex and y, then walks each zIndex layer and
 * has sortRowsLeftToRight split it into rows and order each row by x. Lengths pass through
 * designPixelsToMm, and the label size comes from the definition's paper or canvas numbers.
 */
#include "print/templates/designertemplate.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Equal within one part in 10^12 of the smaller magnitude; 0 equals only 0.
bool fuzzyEqual(double p, double q)
{
    // Any NaN makes the test false, so NaN equals nothing, not even itself. Example: 100 and
    // 100.00000000001 differ by 1e-11, which times 1e12 is 10, within 100.
    return std::abs(p - q) * 1000000000000.0 <= std::min(std::abs(p), std::abs(q));
}

// Orders numbers with any NaN after every number, so sorting stays defined.
bool numberLess(double a, double b)
{
    if (std::isnan(b))
        return !std::isnan(a);
    return a < b;
}

void sortRowsLeftToRight(QList<TemplateElement>::iterator first,
                         QList<TemplateElement>::iterator last)
{
    // Expects the range already sorted by y with numberLess. Fuzzy equality is not transitive, so
    // each row is measured from its first element only, not from its neighbours.
    while (first != last) {
        // A row holds the elements whose y is fuzzy-equal to its first one.
        const double rowY = first->y;
        auto rowEnd = std::find_if(first, last, [rowY](const TemplateElement &element) {
            return !fuzzyEqual(rowY, element.y);
        });
        if (rowEnd == first)
            ++rowEnd; // a NaN row holds just its element
        // Stable, so elements with equal x keep their y order; a NaN x goes to the end of its row.
        std::stable_sort(first, rowEnd, [](const TemplateElement &a, const TemplateElement &b) {
            return numberLess(a.x, b.x);
        });
        first = rowEnd;
    }
}

QVariantMap previewElement(const TemplateElement &element)
{
    // Geometry goes out in millimetres, while fontSize stays in design pixels.
    return {{"id", element.id},
            {"type", element.type},
            {"x", designPixelsToMm(element.x)},
            {"y", designPixelsToMm(element.y)},
            {"width", designPixelsToMm(element.width)},
            {"height", designPixelsToMm(element.height)},
            {"content", element.content},
            {"variable", element.variable},
            {"fontSize", element.style.fontSize},
            {"fontFamily", element.style.fontFamily},
            {"textAlign", element.style.textAlign},
            {"zIndex", element.style.zIndex}};
}

} // namespace

double designPixelsToMm(double pixels)
{
    // 96 design pixels make one inch of 25.4 mm; 10 pixels give about 2.65 mm.
    return pixels * 25.4 / 96.0;
}

double DesignerTemplateDefinition::labelWidthMm() const
{
    // With no paper size in a pixel template, paperWidth holds the canvas width in pixels, so it
    // is converted: 384 gives 101.6 mm.
    return hasPaperSize || unit == 0 ? paperWidth : designPixelsToMm(paperWidth);
}

double DesignerTemplateDefinition::labelHeightMm() const
{
    return hasPaperSize || unit == 0 ? paperHeight : designPixelsToMm(paperHeight);
}

bool templateElementLess(const TemplateElement &a, const TemplateElement &b)
{
    if (a.style.zIndex != b.style.zIndex)
        return a.style.zIndex < b.style.zIndex;
    if (fuzzyEqual(a.y, b.y))
        return a.x < b.x;
    return a.y < b.y;
}

void sortTemplateElements(QList<TemplateElement> &elements)
{
    // numberLess keeps this pass a strict weak ordering, so the sort is well defined; NaN y values
    // end their layer.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const TemplateElement &a, const TemplateElement &b) {
                         if (a.style.zIndex != b.style.zIndex)
                             return a.style.zIndex < b.style.zIndex;
                         return numberLess(a.y, b.y);
                     });
    auto layerStart = elements.begin();
    while (layerStart != elements.end()) {
        const int zIndex = layerStart->style.zIndex;
        const auto layerEnd = std::find_if(layerStart, elements.end(),
                                           [zIndex](const TemplateElement &element) {
                                               return element.style.zIndex != zIndex;
                                           });
        // After the first sort each zIndex layer is contiguous, so rows never span layers.
        sortRowsLeftToRight(layerStart, layerEnd);
        layerStart = layerEnd;
    }
}

QVariantMap buildTemplatePreview(const DesignerTemplateDefinition &definition)
{
    QVariantList elements;
    elements.reserve(definition.elements.size());
    for (const TemplateElement &element : definition.elements)
        elements.append(previewElement(element));
    // canvasWidthPx is the canvas number as stored, whatever the unit, while designWidthMm
    // converts it as pixels.
    return {{"templateId", definition.templateId},
            {"unit", definition.unit == 1 ? QStringLiteral("px") : QStringLiteral("mm")},
            {"canvasWidthPx", definition.canvasWidth},
            {"canvasHeightPx", definition.canvasHeight},
            {"canvasWidthMm", definition.labelWidthMm()},
            {"canvasHeightMm", definition.labelHeightMm()},
            {"designWidthMm", designPixelsToMm(definition.canvasWidth)},
            {"designHeightMm", designPixelsToMm(definition.canvasHeight)},
            {"elements", elements}};
}
