/*
 * A painted QML item whose whole look comes from six properties, each with an inline getter, a
 * setter and its own change signal: a fill colour, four corner radii, and a border given by width,
 * colour, pen style and dash pattern. paint() draws the item from the fields below, which hold the
 * property values.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A filled rectangle with a radius of its own for each corner and an optional
// solid or dashed border drawn inside the item.
class CustomRectangle : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // top-left, top-right, bottom-right, bottom-left
    Q_PROPERTY(QList<int> radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(Qt::PenStyle borderStyle READ borderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    // Dash and gap lengths in multiples of the border width.
    Q_PROPERTY(QList<qreal> dashPattern READ dashPattern WRITE setDashPattern NOTIFY dashPatternChanged)

public:
    // The parent defaults to null so that QML can create the element without arguments.
    explicit CustomRectangle(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QList<int> radius() const { return m_radius; }
    void setRadius(const QList<int> &radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    Qt::PenStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(Qt::PenStyle style);
    QList<qreal> dashPattern() const { return m_dashPattern; }
    void setDashPattern(const QList<qreal> &pattern);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void radiusChanged();
    void borderWidthChanged();
    void borderColorChanged();
    void borderStyleChanged();
    void dashPatternChanged();

private:
    bool drawsBorder() const;

    QColor m_color = Qt::white;
    // All four radii start at zero, so a new item has square corners; the getter hands out the
    // whole list, so QML reads and replaces the four radii as one value.
    QList<int> m_radius{0, 0, 0, 0};
    // Zero until set, so a new item starts with no border width; the colour and style defaults
    // below (black, solid) apply once a width is given.
    double m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    Qt::PenStyle m_borderStyle = Qt::SolidLine;
    // Empty by default; its entries scale with the border width, so with width 2 a pattern of 3, 1
    // gives dashes 6 long and gaps 2 long.
    QList<qreal> m_dashPattern;
};
