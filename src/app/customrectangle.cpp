/*
 * Paints a filled rectangle with its own radius for each corner and an optional stroked border in
 * a chosen pen style. Each setter stores its value and emits its change signal only when the value
 * differs. The constructor connects every change signal to update(), so any real change schedules
 * a repaint, and paint reads all fields afresh each time.
 */
#include "app/customrectangle.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

CustomRectangle::CustomRectangle(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // One lambda is shared by all six connections; update() only schedules a repaint.
    const auto repaint = [this] { update(); };
    connect(this, &CustomRectangle::colorChanged, this, repaint);
    connect(this, &CustomRectangle::radiusChanged, this, repaint);
    connect(this, &CustomRectangle::borderWidthChanged, this, repaint);
    connect(this, &CustomRectangle::borderColorChanged, this, repaint);
    connect(this, &CustomRectangle::borderStyleChanged, this, repaint);
    connect(this, &CustomRectangle::dashPatternChanged, this, repaint);
}

void CustomRectangle::setColor(const QColor &color)
{
    // The equality test keeps an assignment of the same value from emitting and repainting.
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
}

void CustomRectangle::setRadius(const QList<int> &radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    emit radiusChanged();
}

void CustomRectangle::setBorderWidth(double width)
{
    if (m_borderWidth == width)
        return;
    m_borderWidth = width;
    emit borderWidthChanged();
}

void CustomRectangle::setBorderColor(const QColor &color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    emit borderColorChanged();
}

void CustomRectangle::setBorderStyle(Qt::PenStyle style)
{
    if (m_borderStyle == style)
        return;
    m_borderStyle = style;
    emit borderStyleChanged();
}

void CustomRectangle::setDashPattern(const QList<qreal> &pattern)
{
    if (m_dashPattern == pattern)
        return;
    m_dashPattern = pattern;
    emit dashPatternChanged();
}

// A transparent border colour means no border, and then the fill keeps the
// whole item.
bool CustomRectangle::drawsBorder() const
{
    // The width is rounded, so 0.4 draws no border while 0.5 rounds to 1. An invalid or fully
    // transparent colour also means no border.
    return std::round(m_borderWidth) >= 1 && m_borderColor.isValid() && m_borderColor.alpha() > 0;
}

void CustomRectangle::paint(QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);

    QRectF rect(0, 0, width(), height());
    const bool border = drawsBorder();
    if (border) {
        // The stroke is centred on the outline: inset so it stays inside.
        const double half = m_borderWidth / 2;
        // For example, a 100×40 item with a 4-wide border fills and strokes the rectangle from
        // (2,2) to (98,38).
        rect.adjust(half, half, -half, -half);
    }

    // Radii are ordered top-left, top-right, bottom-right, bottom-left. Missing ones count as 0,
    // so [8] rounds only the top-left corner, and entries past the fourth are ignored.
    QList<int> radii = m_radius;
    while (radii.size() < 4)
        radii.append(0);
    const double tl = radii.at(0);
    const double tr = radii.at(1);
    const double br = radii.at(2);
    const double bl = radii.at(3);

    const double x = rect.x();
    const double y = rect.y();
    const double r = rect.right();
    const double b = rect.bottom();
    QPainterPath outline;
    // The path starts on the right edge above the bottom-right corner and runs up, across the top
    // and down the left side. Each arcTo first draws a straight line from the current point to the
    // start of its arc, with angles counted counter-clockwise from three o'clock.
    outline.moveTo(r, b - br);
    outline.lineTo(r, y + tr);
    outline.arcTo(QRectF(r - 2 * tr, y, 2 * tr, 2 * tr), 0, 90);
    outline.lineTo(x + tl, y);
    outline.arcTo(QRectF(x, y, 2 * tl, 2 * tl), 90, 90);
    outline.lineTo(x, b - bl);
    outline.arcTo(QRectF(x, b - 2 * bl, 2 * bl, 2 * bl), 180, 90);
    outline.lineTo(r - br, b);
    // The last arc ends back at the starting point, which closes the outline.
    outline.arcTo(QRectF(r - 2 * br, b - 2 * br, 2 * br, 2 * br), 270, 90);

    painter->fillPath(outline, QBrush(m_color));

    if (border) {
        // The pen width equals the inset above, and the square caps and bevel joins are fixed
        // whatever the style.
        QPen pen(QBrush(m_borderColor), m_borderWidth, m_borderStyle, Qt::SquareCap, Qt::BevelJoin);
        // Other pen styles use their own patterns, so m_dashPattern affects only dashed borders.
        if (m_borderStyle == Qt::DashLine || m_borderStyle == Qt::CustomDashLine)
            pen.setDashPattern(m_dashPattern);
        painter->strokePath(outline, pen);
    }

    // Restoring the painter keeps the antialiasing hint from carrying over to later painting.
    painter->restore();
}
