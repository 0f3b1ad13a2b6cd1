// Feeds what a scale writes while it is set up to the set-up screens' scripts
// (ParameterRules.js, CalibrationRules.js, over WeighProtocol.js) in a
// QJSEngine: nothing may throw or hang, an awaited answer must come from a
// line received whole, a mapped echo must name an entry of its drop-down, a
// held baud rate must fit the form, and the wizard's numbers must be sound.

#include "serial/serialbytetext.h"
#include "setuptextbuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Created once in LLVMFuzzerInitialize and shared by every input; the six function handles below
// are read from its global object after the scripts load, so they are empty values until then.
QJSEngine *engine = nullptr;
// Called with the text and an expectation object, either kind "ok" or kind "echo" with a key; a
// null answer means nothing matched.
QJSValue scanTail;
QJSValue deviceEcho;
QJSValue containsNormalized;
QJSValue expectedWeightKg;
QJSValue formatKg;
QJSValue gramsForEntry;

// Each key is asked of scanTailForExpected and also handed to deviceEcho. The builder also writes
// "AUTO", "unit" and "X", which are never asked for, so they only appear as neighbouring noise.
const QStringList readbackKeys{"UNIT", "DEC", "CAPA", "FILTER", "SAMPLERT", "REPORTRT",
                               "PRINTX", "DIV", "ZTRACK", "OPENC", "BAUD"};
// These are the same four texts the builder inserts. Only the type of containsNormalized's answer
// is checked for each one.
const QStringList deviceTexts{"Calibrating in progress, please keep the platform clear.",
                              "Completed, please proceed to the next step.",
                              "Calibrating in progress", "Calibration Complete"};

// Text and result are percent-encoded so that NULs and control characters survive in the log;
// abort makes libFuzzer keep the input.
[[noreturn]] void fail(const char *what, const QString &text, const QJSValue &result)
{
    std::fprintf(stderr, "%s\ntext: %s\nresult: %s\n", what, qPrintable(text.toUtf8().toPercentEncoding()),
                 qPrintable(result.toString().toUtf8().toPercentEncoding()));
    std::abort();
}

// A script exception comes back as an error value rather than as a C++ exception, so every script
// call goes through here to turn it into a crash.
QJSValue call(QJSValue &function, const QJSValueList &args, const QString &text)
{
    const QJSValue result = function.call(args);
    if (result.isError())
        fail("a script threw", text, result);
    return result;
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The lines of the scanned tail (its last 2,048 characters) that were
// received whole: the piece after the last line end is still arriving.
QStringList wholeLines(const QString &text)
{
    const QString tail = text.right(2048);
    // A run of line-end characters is one separator, so "\r\r\n" gives no empty lines. For
    // "OK\r\nAT+DEC=2" the split gives ["OK", "AT+DEC=2"], and the unfinished last piece is
    // dropped below.
    QStringList lines = tail.split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    if (!tail.isEmpty() && !isLineEnd(tail.back()))
        lines.removeLast();
    return lines;
}

// Used only for the OK check: " OK " or "O K" with a U+FEFF both reduce to "OK".
QString withoutBlanks(const QString &line)
{
    QString out;
    for (QChar c : line) {
        if (!c.isSpace() && c.unicode() != 0xFEFF)
            out.append(c);
    }
    return out;
}

// An unknown param gives -1, so no index can pass the range check below for it.
int entryCount(const QString &param)
{
    static const QHash<QString, int> counts{{"unit", 2}, {"decimalPlaces", 3}, {"filterStrength", 4},
                                            {"sampleRate", 2}, {"uploadRate", 4}, {"outputFormat", 4},
                                            {"divisionValue", 8}, {"zeroTracking", 7}};
    return counts.value(param, -1);
}

void checkMapping(const QString &key, const QString &value)
{
    // A null mapping means the pair was not recognised, and nothing further is checked.
    const QJSValue mapped = call(deviceEcho, {key, value}, value);
    if (mapped.isNull())
        return;
    const QString param = mapped.property(QStringLiteral("param")).toString();
    const QJSValue index = mapped.property(QStringLiteral("index"));
    if (!index.isUndefined()) {
        const double i = index.toNumber();
        // The index must be a whole number in [0, count). For decimalPlaces (3 entries), 0, 1 and
        // 2 pass, while 3, -1, 1.5 and NaN fail; NaN fails because every comparison with it is
        // false.
        if (!(i >= 0 && i < entryCount(param) && i == std::floor(i)))
            fail("mapped to no entry of its drop-down", value, mapped);
        if (param != QLatin1String("divisionValue") && param != QLatin1String("zeroTracking")
            && !std::isfinite(mapped.property(QStringLiteral("value")).toNumber()))
            fail("mapped value is not a number", value, mapped);
    }
    const QJSValue baud = mapped.property(QStringLiteral("baud"));
    if (!baud.isUndefined()) {
        // Both ports must be present, because a missing property converts to NaN and fails the
        // check. The upper bound is the largest 32-bit signed int, so a 14-digit rate from the
        // builder fails if it is kept.
        for (const char *port : {"usart1", "usart2"}) {
            const double rate = baud.property(QLatin1String(port)).toNumber();
            if (!(rate >= 0 && rate <= 2147483647.0 && rate == std::floor(rate)))
                fail("a baud rate the form cannot hold", value, mapped);
        }
    }
}

void checkReadback(const QString &text)
{
    const QStringList lines = wholeLines(text);
    QJSValue ok = engine->newObject();
    ok.setProperty(QStringLiteral("kind"), QStringLiteral("ok"));
    const QJSValue okAnswer = call(scanTail, {text, ok}, text);
    // A non-null answer must be exactly true and must be backed by a whole line that reads "OK"
    // once blanks are removed.
    if (!okAnswer.isNull()) {
        if (!okAnswer.isBool() || !okAnswer.toBool())
            fail("an OK answer that is not true", text, okAnswer);
        if (!std::any_of(lines.begin(), lines.end(),
                         [](const QString &line) { return withoutBlanks(line) == QLatin1String("OK"); }))
            fail("OK taken from no whole line", text, okAnswer);
    }
    for (const QString &key : readbackKeys) {
        QJSValue echo = engine->newObject();
        echo.setProperty(QStringLiteral("kind"), QStringLiteral("echo"));
        echo.setProperty(QStringLiteral("key"), key);
        const QJSValue answer = call(scanTail, {text, echo}, text);
        if (answer.isNull())
            continue;
        const QString value = answer.toString();
        // An echo must be one non-empty value taken from one line, so it may contain no line ends.
        if (!answer.isString() || value.isEmpty() || value.contains(QLatin1Char('\r'))
            || value.contains(QLatin1Char('\n')))
            fail("an echo answer that is no value", text, answer);
        const QString prefix = QStringLiteral("AT+") + key;
        // The line is upper-cased so that "at+dec=2" counts for key DEC, while the value is
        // matched as received.
        if (!std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
                return line.contains(value) && line.toUpper().contains(prefix);
            }))
            fail("echo taken from no whole line of its key", text, answer);
        checkMapping(key, value);
    }
    // This is the text before the first line end within the first 64 characters; for example
    // "1,9600;2,115200\r\nOK" gives "1,9600;2,115200". It is tried under every key, so deviceEcho
    // also sees strings that scanTail would never select.
    const QString firstLine = text.left(64).section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0);
    for (const QString &key : readbackKeys)
        checkMapping(key, firstLine);
}

void checkCalibration(const QString &text)
{
    for (const QString &deviceText : deviceTexts) {
        if (!call(containsNormalized, {text, deviceText}, text).isBool())
            fail("containment is not a yes or no", text, QJSValue());
    }
    const QJSValue kg = call(expectedWeightKg, {text}, text);
    const double k = kg.toNumber();
    // isNumber rejects a numeric string, and NaN, infinities and negative weights are rejected
    // too.
    if (!kg.isNumber() || !std::isfinite(k) || k < 0)
        fail("expected weight out of range", text, kg);
    // A positive weight needs "place" somewhere in the text, in any case, as the builder's prompts
    // contain.
    if (k > 0 && !text.contains(QLatin1String("place"), Qt::CaseInsensitive))
        fail("a weight without a prompt", text, kg);
    if (!call(formatKg, {k}, text).isString())
        fail("formatted weight is not text", text, kg);
    // Only the first 40 characters are passed. The result must be NaN or a whole number from 1 up
    // to below 1e15, so 0, 0.5 and negative values fail.
    const QJSValue grams = call(gramsForEntry, {text.left(40)}, text);
    const double g = grams.toNumber();
    if (!std::isnan(g) && !(g >= 1 && g < 1e15 && g == std::floor(g)))
        fail("grams for the device out of range", text, grams);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so the application lives for the whole fuzzing run.
    static QCoreApplication app(*argc, *argv);
    engine = new QJSEngine;
    QJSValue global = engine->globalObject();
    // The scripts import one another as namespaces; here they share the
    // global object (their names do not clash).
    global.setProperty(QStringLiteral("WeighProtocol"), global);
    global.setProperty(QStringLiteral("SettingValues"), global);
    // SETUP_SCRIPTS is a '|'-separated path list given at build time, and every file is evaluated
    // into the same global object.
    for (const QString &path : QStringLiteral(SETUP_SCRIPTS).split(QLatin1Char('|'))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            std::abort();
        }
        // ".pragma" and ".import" are QML directives; a plain engine wants comments.
        QString source = QString::fromUtf8(file.readAll());
        // Only a directive at the start of a line is commented out, and the word is kept, so
        // ".import X as Y" becomes "// import X as Y".
        source.replace(QRegularExpression(QStringLiteral("^\\.(pragma|import)"),
                                          QRegularExpression::MultilineOption),
                       QStringLiteral("// \\1"));
        const QJSValue loaded = engine->evaluate(source, path);
        if (loaded.isError()) {
            std::fprintf(stderr, "%s\n", qPrintable(loaded.toString()));
            std::abort();
        }
    }
    scanTail = global.property(QStringLiteral("scanTailForExpected"));
    deviceEcho = global.property(QStringLiteral("deviceEcho"));
    containsNormalized = global.property(QStringLiteral("containsNormalized"));
    expectedWeightKg = global.property(QStringLiteral("extractExpectedWeightKg"));
    formatKg = global.property(QStringLiteral("formatKg"));
    gramsForEntry = global.property(QStringLiteral("gramsForEntry"));
    // A missing or renamed function stops the run at startup rather than failing on every input.
    for (const QJSValue &f : {scanTail, deviceEcho, containsNormalized, expectedWeightKg, formatKg, gramsForEntry}) {
        if (!f.isCallable()) {
            std::fprintf(stderr, "a script function is missing\n");
            std::abort();
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SetupTextBuilder builder(data, size);
    const uint8_t mode = builder.next();
    const QByteArray bytes = builder.build();
    // The receive window as SerialPortManager publishes it, or the bytes as
    // they are.
    const QString text = mode & 1 ? SerialByteText::renderDisplayText(bytes) : QString::fromLatin1(bytes);
    checkReadback(text);
    checkCalibration(text);
    return 0;
}
