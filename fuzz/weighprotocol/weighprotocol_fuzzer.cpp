// Feeds scale streams to WeighProtocol.js in a QJSEngine: the line and frame
// parsers must neither throw nor hang, and a weight they report must come
// from a whole frame or a whole line of the searched text.

#include "scalestreambuilder.h"
#include "serial/serialbytetext.h"

#include <QCoreApplication>
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QJSEngine *engine = nullptr;
QJSValue parseLatest;
QJSValue parseLine;

[[noreturn]] void fail(const char *what, const QString &text, const QJSValue &result)
{
    std::fprintf(stderr, "%s\ntext: %s\nresult raw: %s\n", what, qPrintable(text.toUtf8().toPercentEncoding()),
                 qPrintable(result.property(QStringLiteral("raw")).toString().toUtf8().toPercentEncoding()));
    std::abort();
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// What the engine's trim() removes (it also takes U+0085).
bool isBlank(QChar c)
{
    return !isLineEnd(c) && (c.isSpace() || c.unicode() == 0xFEFF);
}

int frameCheck(const QString &status, const QString &sign, const QString &field, int statusByte)
{
    int x = status.at(0).unicode() ^ sign.at(0).unicode() ^ 0x6B ^ 0x67 ^ statusByte;
    for (QChar c : field)
        x ^= c.unicode();
    return x & 0xFF;
}

int renderedByte(const QString &token)
{
    return token.size() == 4 ? token.mid(1, 2).toInt(nullptr, 16) : token.at(0).unicode();
}

// A whole frame: the 16 raw characters, or its display text.
bool isWholeFrame(const QString &raw)
{
    if (raw.size() == 16 && raw.startsWith(QLatin1String("\x01\x02"))) {
        return raw.mid(10, 2) == QLatin1String("kg") && raw.at(13).unicode() == 3 && raw.at(14).unicode() == 4
                && (raw.at(12).unicode() & 0xFF)
                == frameCheck(raw.mid(2, 1), raw.mid(3, 1), raw.mid(4, 6), raw.at(15).unicode() & 0xFF);
    }
    static const QRegularExpression rendered(QStringLiteral(
            "^\\[01\\]\\[02\\]([FSU])([ -])([0-9.]{6})kg(\\[[0-9A-Fa-f]{2}\\]|[\\s\\S])\\[03\\]\\[04\\]"
            "(\\[[0-9A-Fa-f]{2}\\]|[\\s\\S])$"));
    const auto m = rendered.match(raw);
    return m.hasMatch()
            && renderedByte(m.captured(4)) == frameCheck(m.captured(1), m.captured(2), m.captured(3), renderedByte(m.captured(5)));
}

// Lines that end by their own syntax may be taken before their line end.
bool isSelfDelimitedLine(const QString &raw)
{
    static const QRegularExpression native(
            QStringLiteral("^[A-Za-z]{2}\\s*[-+]?\\d+(?:\\.\\d+)?,\\s*[01],\\s*[01]\\s*$"));
    static const QRegularExpression sg(QStringLiteral("^[sw][ng][-\\d.]{7}(kg|jin)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return native.match(raw).hasMatch() || sg.match(raw).hasMatch();
}

// A whole frame, raw or rendered, ends right before index at: it ends a
// line as a line end would.
bool followsWholeFrame(const QString &text, qsizetype at)
{
    for (qsizetype length = 16; length <= 40 && length <= at; ++length) {
        if (isWholeFrame(text.mid(at - length, length)))
            return true;
    }
    return false;
}

// raw stands in the searched part of text as a line with a line end, or the
// start of the text or a whole frame before it, and a line end after it
// (blanks around it were trimmed).
bool isWholeLine(const QString &text, qsizetype floor, const QString &raw)
{
    for (qsizetype at = text.indexOf(raw, floor); at >= 0; at = text.indexOf(raw, at + 1)) {
        qsizetype start = at;
        while (start > floor && isBlank(text.at(start - 1)))
            --start;
        qsizetype end = at + raw.size();
        while (end < text.size() && isBlank(text.at(end)))
            ++end;
        // A frame may end in a blank (its status byte), so it may end
        // anywhere in the blanks before the line.
        bool afterFrame = false;
        for (qsizetype end = start; end <= at && !afterFrame; ++end)
            afterFrame = followsWholeFrame(text, end);
        const bool startsLine = start == 0 || isLineEnd(text.at(start - 1)) || afterFrame;
        const bool endsLine = end < text.size() && isLineEnd(text.at(end));
        if (startsLine && endsLine)
            return true;
    }
    return false;
}

void checkLatestWeight(const QString &text, int tailLen)
{
    const QJSValue result = parseLatest.call({text, tailLen});
    if (result.isError())
        fail("parseLatestWeightFromBuffer threw", text, result);
    if (result.isNull())
        return;
    if (result.property(QStringLiteral("kind")).toString() != QLatin1String("weight"))
        fail("result is not a weight", text, result);
    const double weight = result.property(QStringLiteral("weight")).toNumber();
    const QJSValue digits = result.property(QStringLiteral("fractionDigits"));
    if (!std::isfinite(weight) || !digits.isNumber() || digits.toInt() < 0)
        fail("weight or fraction digits out of range", text, result);

    const qsizetype tail = tailLen > 0 ? tailLen : 2048;
    const qsizetype floor = text.size() > tail ? text.size() - tail : 0;
    const QString raw = result.property(QStringLiteral("raw")).toString();
    if (raw.isEmpty() || text.indexOf(raw, floor) < 0)
        fail("reported text is not in the searched tail", text, result);
    if (isWholeFrame(raw))
        return;
    if (isSelfDelimitedLine(raw))
        return;
    if (!isWholeLine(text, floor, raw))
        fail("weight taken from a piece that is not a whole line", text, result);
}

void checkParseLine(const QString &line)
{
    const QJSValue result = parseLine.call({line});
    if (result.isError())
        fail("parseLine threw", line, result);
    if (result.isNull())
        return;
    static const QStringList kinds{"ok", "version", "sn", "echo", "weight", "text"};
    if (!kinds.contains(result.property(QStringLiteral("kind")).toString()))
        fail("parseLine gave an unknown kind", line, result);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QFile file(QStringLiteral(WEIGHPROTOCOL_JS));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", WEIGHPROTOCOL_JS);
        std::abort();
    }
    // ".pragma library" is a QML directive; a plain engine wants a comment.
    QString source = QString::fromUtf8(file.readAll());
    source.replace(QLatin1String(".pragma library"), QLatin1String("// library"));
    engine = new QJSEngine;
    const QJSValue loaded = engine->evaluate(source, QStringLiteral(WEIGHPROTOCOL_JS));
    if (loaded.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.toString()));
        std::abort();
    }
    parseLatest = engine->globalObject().property(QStringLiteral("parseLatestWeightFromBuffer"));
    parseLine = engine->globalObject().property(QStringLiteral("parseLine"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ScaleStreamBuilder builder(data, size);
    const uint8_t mode = builder.next();
    const int tailChoice = builder.next() | builder.next() << 8;
    const QByteArray bytes = builder.build();

    // The display text SerialPortManager publishes, or the bytes as they are
    // (raw frames are searched for too).
    const QString text = mode & 1 ? SerialByteText::renderDisplayText(bytes) : QString::fromLatin1(bytes);
    const int tailLen = mode & 2 ? 0 : tailChoice % 4097;
    checkLatestWeight(text, tailLen);

    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    checkParseLine(lineEnd < 0 ? text.left(64) : text.left(lineEnd + 1));
    return 0;
}
