/*
 * Turns each PrintCommand of a document into one TSPL line in the profile's character set,
 * appended in order. encode checks that the profile accepts TSPL, picks the dpi and calls
 * appendCommand for each command. The first failing command stops the run and drops everything
 * already written. Fixed commands format only numbers, TEXT goes through appendText or the bitmap
 * fallback, and raw commands must pass a keyword whitelist. Every line goes through appendLine,
 * which converts it with encodeText and appends it only when the conversion succeeds.
 */
#include "print/encoders/tsplencoder.h"

#include "print/document/printunits.h"

#include <QChar>

namespace {

constexpr int kDefaultDpi = 203;

// A missing key gives the fallback, while a present value that does not convert gives 0 through
// toInt.
int intProperty(const QVariantMap &properties, const QString &key, int fallback = 0)
{
    return properties.value(key, fallback).toInt();
}

QString textProperty(const QVariantMap &properties, const QString &key,
                     const QString &fallback = {})
{
    return properties.value(key, fallback).toString();
}

// A quoted TSPL argument ends at a double quote and a command at a line break,
// so neither may survive in free text. Payload text comes from outside (the
// catalogue service), and the other control bytes are no safer: an ESC starts
// a command that the printer runs as soon as it arrives, even inside quotes.
// Every control character therefore prints as a space, as line breaks do.
QString quotedArgumentText(QString text)
{
    // For example, a"b followed by a line feed becomes a'b and a space. Characters above 0x7F are
    // left for the character-set conversion.
    for (QChar &unit : text) {
        const char16_t code = unit.unicode();
        if (code == u'"')
            unit = QLatin1Char('\'');
        else if (code < 0x20 || code == 0x7F)
            unit = QLatin1Char(' ');
    }
    return text;
}

QString number(int value)
{
    return QString::number(value);
}

// An invalid or null argument becomes an empty field between commas. Booleans become ON or OFF,
// and anything else its toString text.
QString rawArgumentText(const QVariant &argument)
{
    if (!argument.isValid() || argument.isNull())
        return {};
    if (argument.typeId() == QMetaType::Bool)
        return argument.toBool() ? QStringLiteral("ON") : QStringLiteral("OFF");
    return argument.toString();
}

// Lines whose only content is keywords and numbers fail with a fixed text.
bool appendFixedLine(QByteArray &output, const QString &line, const QString &encoding,
                     const QString &failure, QString *error)
{
    // appendLine gets no error pointer, so the conversion's own message is dropped and the fixed
    // failure text is reported instead.
    if (TsplEncoder::appendLine(output, line, encoding, nullptr))
        return true;
    if (error)
        *error = failure;
    return false;
}

} // namespace

TsplEncoder::TsplEncoder(QObject *parent)
    : IPrintEncoder(parent)
{
}

int TsplEncoder::protocol() const
{
    return PrintProtocol::Tspl;
}

EncodedPayload TsplEncoder::encode(const PrintDocument &document,
                                   const PrinterProfile &profile) const
{
    // Checked before any output is built, so a profile that does not list TSPL yields no bytes at
    // all.
    if (!profile.protocols.contains(PrintProtocol::Tspl))
        return {false, {}, QStringLiteral("Profile does not support TSPL.")};
    const int dpi = profile.dpi < 1 ? kDefaultDpi : profile.dpi;

    QByteArray output;
    // Each command gets a fresh error string. On the first failure the partial output is discarded
    // and only that command's error is returned.
    for (const PrintCommand &command : document.commands) {
        QString error;
        if (!appendCommand(output, command, profile, dpi, &error))
            return {false, {}, error};
    }
    return {true, output, {}};
}

// Example: 10 mm at 203 dpi is 10 * 203 / 25.4 = 79.92, which rounds to 80 dots.
int TsplEncoder::mmToDots(int millimetres, int dpi)
{
    return PrintUnits::mmToDots(millimetres, dpi);
}

// The CR LF is added before conversion, so it is encoded in the same character set. output is
// untouched when conversion fails.
bool TsplEncoder::appendLine(QByteArray &output, const QString &line, const QString &encoding,
                             QString *error)
{
    QString conversionError;
    const QByteArray bytes =
        encodeText(line + QStringLiteral("\r\n"), encoding, &conversionError);
    if (!conversionError.isEmpty()) {
        if (error)
            *error = conversionError;
        return false;
    }
    output.append(bytes);
    return true;
}

QString TsplEncoder::rawCommandLine(const QString &keyword, const QVariantList &arguments,
                                    const QStringList &rawTail)
{
    // Arguments pass through as written: only the templates write them, as
    // numbers of their own geometry; no payload text ever reaches them.
    QStringList fields;
    fields.reserve(arguments.size() + rawTail.size());
    // Example: DIRECTION with arguments (1, 0) gives "DIRECTION 1,0", and a true argument gives
    // ON. Tail strings follow the arguments unchanged.
    for (const QVariant &argument : arguments)
        fields.append(rawArgumentText(argument));
    fields.append(rawTail);
    // A tail without arguments still starts the argument list after a blank:
    // a comma straight after the keyword is no valid TSPL.
    if (fields.isEmpty())
        return keyword;
    return keyword + QLatin1Char(' ') + fields.join(QLatin1Char(','));
}

const QSet<QString> &TsplEncoder::rawCommandWhitelist()
{
    // Lookups are exact, made after appendRaw trims and uppercases the keyword. Any keyword
    // outside this set is refused.
    static const QSet<QString> whitelist = {
        "SIZE",     "GAP",      "BLINE", "OFFSET",  "SPEED",    "DENSITY", "DIRECTION",
        "REFERENCE", "SHIFT",   "COUNTRY", "CODEPAGE", "CLS",   "FEED",    "BACKFEED",
        "BACKUP",   "FORMFEED", "HOME",  "PRINT",   "SELFTEST", "BAR",     "BARCODE",
        "BOX",      "BITMAP",   "PUTBMP", "ERASE",  "REVERSE",  "TEXT",    "QRCODE",
        "DOWNLOAD", "FILES",    "KILL",  "MOVE",    "RUN",      "EOP",     "~!@",
        "~!A",      "~!C",      "~!D",   "~!F",     "~!I",      "~!T",     "ESC",
    };
    return whitelist;
}

int TsplEncoder::estimatedTextWidth(const QString &text, const QString &font, int xScale)
{
    // Names containing 32 or 24 pick that glyph height, and every other font counts as 16. The
    // cell is the height times the x scale.
    int glyphHeight = 16;
    if (font.contains(QLatin1String("32")))
        glyphHeight = 32;
    else if (font.contains(QLatin1String("24")))
        glyphHeight = 24;
    const double cell = double(glyphHeight) * xScale;

    double width = 0;
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        // Each character takes a share of the cell: whitespace 0.35, other non-ASCII 1.0, digits
        // 0.62, Latin letters 0.68 and remaining ASCII 0.42.
        double share;
        if (code == '\t' || code == '\n' || code == '\v' || code == '\f' || code == '\r'
            || code == ' ')
            share = 0.35;
        else if (code > 0x7F)
            share = (code == 0x85 || code == 0xA0 || unit.isSpace()) ? 0.35 : 1.0;
        else if (code >= '0' && code <= '9')
            share = 0.62;
        else if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
            share = 0.68;
        else
            share = 0.42;
        width += share * cell;
    }
    // Example: "AB1" in font 3 at xScale 1 gives 2 * 0.68 * 16 + 0.62 * 16 = 31.68, which rounds
    // to 32. floor(width + 0.5) rounds halves up.
    return PrintUnits::roundToInt(std::floor(width + 0.5));
}

bool TsplEncoder::appendCommand(QByteArray &output, const PrintCommand &command,
                                const PrinterProfile &profile, int dpi, QString *error)
{
    const QVariantMap &p = command.properties;
    const QString &encoding = profile.encoding;
    // Switches on the plain int, so -1 or any number outside PrintCommandKind reaches default.
    switch (command.kind) {
    case PrintCommandKind::Size:
        return appendFixedLine(output,
                               QStringLiteral("SIZE %1 mm,%2 mm")
                                   .arg(number(intProperty(p, "widthMm")),
                                        number(intProperty(p, "heightMm"))),
                               encoding, QStringLiteral("Failed to encode SIZE command."), error);
    case PrintCommandKind::Gap:
        return appendFixedLine(output,
                               QStringLiteral("GAP %1 mm,%2 mm")
                                   .arg(number(intProperty(p, "gapMm")),
                                        number(intProperty(p, "offsetMm"))),
                               encoding, QStringLiteral("Failed to encode GAP command."), error);
    case PrintCommandKind::Density:
        return appendFixedLine(output, QStringLiteral("DENSITY %1").arg(intProperty(p, "value")),
                               encoding, QStringLiteral("Failed to encode DENSITY command."),
                               error);
    case PrintCommandKind::Cls:
        return appendFixedLine(output, QStringLiteral("CLS"), encoding,
                               QStringLiteral("Failed to encode CLS command."), error);
    case PrintCommandKind::Text:
        return appendText(output, command, profile, dpi, error);
    case PrintCommandKind::Barcode:
        // Position and height are converted to dots, content goes through quotedArgumentText, and
        // the type defaults to "128". A failure reports the conversion's own message.
        return appendLine(output,
                          QStringLiteral("BARCODE %1,%2,\"%3\",%4,1,0,2,2,\"%5\"")
                              .arg(number(mmToDots(intProperty(p, "xMm"), dpi)),
                                   number(mmToDots(intProperty(p, "yMm"), dpi)),
                                   textProperty(p, "type", QStringLiteral("128")),
                                   number(mmToDots(intProperty(p, "heightMm"), dpi)),
                                   quotedArgumentText(textProperty(p, "content"))),
                          encoding, error);
    case PrintCommandKind::QrCode:
        // Cell width is at least 1. ECC level and mode default to L and A and, like rotation, are
        // written as given.
        return appendLine(output,
                          QStringLiteral("QRCODE %1,%2,%3,%4,%5,%6,\"%7\"")
                              .arg(number(mmToDots(intProperty(p, "xMm"), dpi)),
                                   number(mmToDots(intProperty(p, "yMm"), dpi)),
                                   textProperty(p, "ecc", QStringLiteral("L")),
                                   number(qMax(1, intProperty(p, "cellWidth", 1))),
                                   textProperty(p, "mode", QStringLiteral("A")),
                                   number(intProperty(p, "rotation")),
                                   quotedArgumentText(textProperty(p, "content"))),
                          encoding, error);
    // Missing copies, or a value below 1, print one label.
    case PrintCommandKind::Print:
        return appendFixedLine(output,
                               QStringLiteral("PRINT %1").arg(qMax(1, intProperty(p, "copies", 1))),
                               encoding, QStringLiteral("Failed to encode PRINT command."), error);
    case PrintCommandKind::Raw:
        return appendRaw(output, command, encoding, error);
    default:
        return true; // unknown kinds print nothing
    }
}

bool TsplEncoder::appendText(QByteArray &output, const PrintCommand &command,
                             const PrinterProfile &profile, int dpi, QString *error)
{
    // The bitmap path takes over completely: renderTextBitmap writes its own error, and an empty
    // result counts as failure.
    if (shouldRenderAsBitmap(command, profile)) {
        const QByteArray bitmap = renderTextBitmap(command, profile, dpi, error);
        if (bitmap.isEmpty())
            return false;
        output.append(bitmap);
        return true;
    }

    const QVariantMap &p = command.properties;
    // The font name goes into its quoted argument unchanged, while the text is sanitised. A
    // missing font defaults to resident font 3.
    const QString font = textProperty(p, "font", QStringLiteral("3"));
    const QString text = quotedArgumentText(textProperty(p, "text"));
    const int xScale = qMax(1, intProperty(p, "xScale", 1));
    const int yScale = qMax(1, intProperty(p, "yScale", 1));
    int x = mmToDots(intProperty(p, "xMm"), dpi);
    const int y = mmToDots(intProperty(p, "yMm"), dpi);

    // Alignment needs a box. With boxWidth 400 and an estimated width of 32 the slack is 368, so
    // center moves x by 184 and right by 368. Text wider than the box is not shifted. Align values
    // are matched exactly, with no trimming or case folding.
    const int boxWidth = mmToDots(intProperty(p, "widthMm"), dpi);
    if (boxWidth > 0) {
        const int slack = qMax(0, boxWidth - estimatedTextWidth(text, font, xScale));
        const QString align = textProperty(p, "textAlign", QStringLiteral("left"));
        if (align == QLatin1String("center"))
            x += slack / 2;
        else if (align == QLatin1String("right"))
            x += slack;
    }

    return appendLine(output,
                      QStringLiteral("TEXT %1,%2,\"%3\",%4,%5,%6,\"%7\"")
                          .arg(number(x), number(y), font, number(intProperty(p, "rotation")),
                               number(xScale), number(yScale), text),
                      profile.encoding, error);
}

bool TsplEncoder::appendRaw(QByteArray &output, const PrintCommand &command,
                            const QString &encoding, QString *error)
{
    const QVariantMap &p = command.properties;
    // The keyword is trimmed and uppercased before both the empty check and the whitelist lookup,
    // so " cls " passes as CLS.
    const QString keyword = textProperty(p, "command").trimmed().toUpper();
    if (keyword.isEmpty()) {
        if (error)
            *error = QStringLiteral("TSPL raw command is empty.");
        return false;
    }
    if (!rawCommandWhitelist().contains(keyword)) {
        if (error)
            *error = QStringLiteral("Unsupported TSPL raw command '%1'.").arg(keyword);
        return false;
    }
    // Missing arguments or tail convert to empty lists, which gives the bare keyword.
    const QString line = rawCommandLine(keyword, p.value("arguments").toList(),
                                        p.value("rawTail").toStringList());
    return appendLine(output, line, encoding, error);
}
