#pragma once

#include "print/document/iprintencoder.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Encodes a label document as a TSPL program: one CR LF terminated line per
// command, in the printer's character set. Text that the printer's resident
// fonts cannot show is drawn on the host and sent as a BITMAP.
class TsplEncoder : public IPrintEncoder
{
    Q_OBJECT

public:
    explicit TsplEncoder(QObject *parent = nullptr);

    int protocol() const override;
    EncodedPayload encode(const PrintDocument &document,
                          const PrinterProfile &profile) const override;

    // Line building (tsplencoder.cpp).
    static int mmToDots(int millimetres, int dpi);
    static bool appendLine(QByteArray &output, const QString &line, const QString &encoding,
                           QString *error);
    static QString rawCommandLine(const QString &keyword, const QVariantList &arguments,
                                  const QStringList &rawTail);
    static const QSet<QString> &rawCommandWhitelist();
    // Width in dots a resident font is expected to need for the text.
    static int estimatedTextWidth(const QString &text, const QString &font, int xScale);

    // Character-set conversion (tspltextencoding.cpp). On failure returns an
    // empty array and writes the reason to error.
    static QByteArray encodeText(const QString &text, const QString &encoding, QString *error);

    // Bitmap fallback (tsplbitmapfallback.cpp).
    static QStringList parseFontFamilies(const QString &familyList);
    static bool shouldRenderAsBitmap(const PrintCommand &command, const PrinterProfile &profile);
    // The font a text is drawn with: its first desktop family, else the
    // system's label font, sized from the designer size or the resident font.
    static QFont bitmapFont(const PrintCommand &command, int dpi);
    static QByteArray renderTextBitmap(const PrintCommand &command, const PrinterProfile &profile,
                                       int dpi, QString *error);
    // The complete BITMAP command of a picture placed at (x, y) dots.
    static QByteArray bitmapCommand(const QImage &picture, int x, int y);

private:
    static bool appendCommand(QByteArray &output, const PrintCommand &command,
                              const PrinterProfile &profile, int dpi, QString *error);
    static bool appendText(QByteArray &output, const PrintCommand &command,
                           const PrinterProfile &profile, int dpi, QString *error);
    static bool appendRaw(QByteArray &output, const PrintCommand &command,
                          const QString &encoding, QString *error);
};
