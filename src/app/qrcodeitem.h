/*
 * Declares a QML item that shows text as a QR Code symbol, with text, color, bgColor and size as
 * notifying properties. The constructor and each size change set both width and height to size.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Shows its text as a QR Code symbol filling the whole item (no quiet zone).
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor bgColor READ bgColor WRITE setBgColor NOTIFY bgColorChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)

public:
    // Longer texts are not encoded at all.
    static constexpr int maximumTextLength = 1024;

    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color);
    int size() const { return m_size; }
    void setSize(int size);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void colorChanged();
    void bgColorChanged();
    void sizeChanged();

private:
    QString m_text;
    QColor m_color = Qt::black;
    QColor m_bgColor = Qt::white;
    // Side length in pixels, given to width and height at construction.
    int m_size = 100;
};
