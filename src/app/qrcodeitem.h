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

    QString text() const { return _text; }
    void setText(const QString &text);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    QColor bgColor() const { return _bgColor; }
    void setBgColor(const QColor &color);
    int size() const { return _size; }
    void setSize(int size);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void colorChanged();
    void bgColorChanged();
    void sizeChanged();

private:
    QString _text;
    QColor _color = Qt::black;
    QColor _bgColor = Qt::white;
    int _size = 100;
};
