// Arbitrary designer JSON rendered with arbitrary payload text and encoded as
// TSPL: nothing may crash or hang, and no payload may break out of the quoted
// argument of a TEXT, BARCODE or QRCODE command or put a control byte in it.
//
// Input: [dpi byte][option byte] JSON NUL payload values separated by 0x1F.

#include "print/encoders/tsplencoder.h"
#include "print/templates/jsonlabeltemplate.h"
#include "tsplreader.h"

#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Created once in LLVMFuzzerInitialize; every input rewrites the same tpl.json inside it, so no
// file is left behind per run.
QTemporaryDir *workFolder = nullptr;

// The dpi byte's low two bits pick 0, 203, 300 or 600 dpi; the option byte's low two bits pick the
// encoding, bit 0x04 turns bitmaps off and bit 0x08 sets the bitmap width limit to 0. For example,
// options 0x0D give UTF-8, no bitmap and width 0.
PrinterProfile profileFor(uint8_t dpiByte, uint8_t options)
{
    static const int resolutions[] = {0, 203, 300, 600};
    static const char *const encodings[] = {"GB18030", "UTF-8", "ISO-8859-1", "BIG5"};
    PrinterProfile profile;
    profile.protocols = {PrintProtocol::Tspl};
    profile.dpi = resolutions[dpiByte % 4];
    profile.encoding = QString::fromLatin1(encodings[options % 4]);
    profile.supportsBitmap = (options & 0x04) == 0;
    profile.maxBitmapWidth = (options & 0x08) ? 0 : 640;
    return profile;
}

QVariantMap payloadFrom(const QByteArray &text)
{
    static const char *const keys[] = {"name", "unitPrice", "weight", "totalPrice", "createTime",
                                       "a", "b", "rows"};
    const QList<QByteArray> values = text.split('\x1f');
    QVariantMap payload;
    QVariantList rows;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString value = QString::fromUtf8(values.at(i));
        payload.insert(QString::fromLatin1(keys[i % 8]), value);
        // Each value also becomes one row with the same text in both "a" and "b", so table cells
        // get the payload text too.
        rows.append(QVariantMap{{"a", value}, {"b", value}});
    }
    payload.insert(QStringLiteral("rows"), rows);
    return payload;
}

// The line is printed as hex so that control bytes and quotes show plainly. Calling abort makes
// the fuzzer record this input as a crash.
[[noreturn]] void violation(const char *what, const QByteArray &line)
{
    std::fprintf(stderr, "%s: %s\n", what, line.toHex().constData());
    std::abort();
}

void checkStream(const QByteArray &stream)
{
    // Only these keywords are accepted; any other keyword in the stream aborts the run.
    static const QSet<QByteArray> emitted = {"SIZE", "GAP",     "DENSITY", "CLS", "TEXT",  "BARCODE",
                                             "QRCODE", "PRINT", "BAR",     "BOX", "BITMAP"};
    QList<TsplCommand> commands;
    QString error;
    if (!TsplReader::parse(stream, &commands, &error))
        violation(qPrintable(error), stream);
    for (const TsplCommand &command : commands) {
        if (!emitted.contains(command.keyword))
            violation("unexpected command", command.line);
        // The argument counts for the commands whose free text is the last argument. Any other
        // command skips both the quote check and the control-byte check.
        const int expected = command.keyword == "TEXT" ? 7
            : command.keyword == "BARCODE"             ? 9
            : command.keyword == "QRCODE"              ? 7
                                                       : -1;
        if (expected < 0)
            continue;
        // The free text is the last argument: one quoted string, no quote
        // inside it.
        const QByteArray text = command.arguments.value(expected - 1);
        // value() returns an empty array when there are too few arguments, and the size test
        // rejects that case as well.
        if (command.arguments.size() != expected || text.size() < 2 || !text.startsWith('"')
            || !text.endsWith('"') || text.mid(1, text.size() - 2).contains('"'))
            violation("free text left its quotes", command.line);
        // No control byte: an ESC would start a command the printer runs at
        // once, quotes or not.
        for (const char byte : command.line) {
            if (uchar(byte) < 0x20 || uchar(byte) == 0x7F)
                violation("control byte in a command line", command.line);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // This is static, so the application lives as long as the process, since the fuzzer calls this
    // function only once.
    static QGuiApplication application(*argc, *argv);
    workFolder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const PrinterProfile profile = profileFor(data[0], data[1]);
    const QByteArray input(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    // The first NUL ends the JSON. If there is no NUL, the whole input is the JSON and the payload
    // is empty.
    const qsizetype split = input.indexOf('\0');
    const QByteArray json = split < 0 ? input : input.left(split);
    const QByteArray payloadText = split < 0 ? QByteArray() : input.mid(split + 1);

    const QString path = workFolder->filePath(QStringLiteral("tpl.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(json);
    file.close();

    JsonLabelTemplate label(QStringLiteral("fuzz"), path);
    PrintJob job;
    job.jobType = PrintJobType::Label;
    job.payload = payloadFrom(payloadText);
    // The dpi byte maps to copies from -100 to 155, so zero and negative copy counts are exercised
    // too.
    job.copies = int(data[0]) - 100;
    PrintDocument document;
    QString error;
    label.preview();
    // A template that does not render is a valid outcome. Only rendered and successfully encoded
    // output is checked.
    if (!label.render(job, profile, &document, &error))
        return 0;
    const EncodedPayload encoded = TsplEncoder().encode(document, profile);
    if (encoded.ok)
        checkStream(encoded.data);
    return 0;
}
