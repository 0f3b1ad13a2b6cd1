/*
 * Draws its text as a QR Code symbol. paint() encodes the UTF-8 text with libqrencode, renders the
 * modules into an offscreen image the size of the item, then draws that image onto the item's
 * painter. Each setter stores only a changed value and emits its signal. The constructor connects
 * every signal to update(), so any change schedules a new paint; a size change first makes the
 * item a square of that side.
 */
#include "app/qrcodeitem.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <qrencode.h>

#include <memory>

namespace {

// Deleter for std::unique_ptr, so QRcode_free runs on every return path of paint().
struct QrCodeFree
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setWidth(m_size);
    setHeight(m_size);
    const auto repaint = [this] { update(); };
    connect(this, &QrCodeItem::textChanged, this, repaint);
    connect(this, &QrCodeItem::colorChanged, this, repaint);
    connect(this, &QrCodeItem::bgColorChanged, this, repaint);
    connect(this, &QrCodeItem::sizeChanged, this, [this] {
        setWidth(m_size);
        setHeight(m_size);
        update();
    });
}

void QrCodeItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

void QrCodeItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
}

void QrCodeItem::setBgColor(const QColor &color)
{
    if (m_bgColor == color)
        return;
    m_bgColor = color;
    emit bgColorChanged();
}

void QrCodeItem::setSize(int size)
{
    if (m_size == size)
        return;
    m_size = size;
    emit sizeChanged();
}

void QrCodeItem::paint(QPainter *painter)
{
    // Empty text draws nothing. So does text longer than maximumTextLength, counted in UTF-16 code
    // units (for example 1025 characters).
    if (m_text.isEmpty() || m_text.size() > maximumTextLength)
        return;

    const QByteArray utf8 = m_text.toUtf8();
    // Minimum version 2, so every symbol has at least 25 x 25 modules.
    const std::unique_ptr<QRcode, QrCodeFree> code(
            QRcode_encodeString(utf8.constData(), 2, QR_ECLEVEL_Q, QR_MODE_8, 1));
    if (!code)
        return;

    const int w = int(width());
    const int h = int(height());
    const int n = code->width;
    if (w <= 0 || h <= 0 || n <= 0)
        return;

    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The image painter lives in its own block, so it has finished with the image before
        // QPixmap::fromImage reads it.
        QPainter imagePainter(&image);
        imagePainter.setPen(Qt::NoPen);
        imagePainter.setBrush(m_bgColor);
        imagePainter.drawRect(0, 0, w, h);
        imagePainter.setBrush(m_color);
        // Module sizes stay fractional so the modules cover the whole item. A 100-pixel item with
        // a 29-module symbol gives about 3.45 pixels per module, leaving no strip at the right or
        // bottom edge.
        const double moduleWidth = double(w) / n;
        const double moduleHeight = double(h) / n;
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < n; ++k) {
                // Bit 0 of each data byte marks a dark module; rows follow one another, n bytes
                // each.
                if (code->data[i * n + k] & 1)
                    imagePainter.drawRect(QRectF(k * moduleWidth, i * moduleHeight,
                                                 moduleWidth, moduleHeight));
            }
        }
    }

    painter->save();
    painter->drawPixmap(QRect(0, 0, w, h), QPixmap::fromImage(image));
    painter->restore();
}
