// Render and encode one label, per label: the weight label (resident fonts,
// TEXT commands) and the shipped tpl1 (designer fonts, BITMAP fallback).
// Besides the time it reports the bytes of a label, the bytes of its
// pictures, the bytes the text boxes of the label would take as pictures and
// the bytes of one picture of the whole label.

#include "print/encoders/tsplencoder.h"
#include "print/templates/jsonlabeltemplate.h"
#include "print/templates/weightlabeltemplate.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

PrinterProfile labelPrinter()
{
    PrinterProfile profile;
    // A 203 dpi TSPL printer that accepts bitmaps up to 640 dots wide; dots() converts with the
    // same 203.
    profile.protocols = {PrintProtocol::Tspl};
    profile.dpi = 203;
    profile.encoding = QStringLiteral("GB18030");
    profile.supportsBitmap = true;
    profile.maxBitmapWidth = 640;
    return profile;
}

PrintJob ticketJob()
{
    // Both templates render this same job in every iteration.
    PrintJob job;
    job.jobType = PrintJobType::Label;
    job.copies = 1;
    job.payload = {{"name", QStringLiteral("红富士苹果")},
                   {"unit", QStringLiteral("斤")},
                   {"weight", QStringLiteral("1.25斤")},
                   {"total", "16.00"},
                   {"unitPrice", QStringLiteral("12.80元/斤")},
                   {"totalPrice", QStringLiteral("16.00元")},
                   {"createTime", "2026-07-01 09:30:00"},
                   {"barcode", "6901234567892"}};
    return job;
}

int dots(const QVariantMap &properties, const char *key)
{
    // The millimetre value is read as an integer, so any fraction of a millimetre is dropped
    // before conversion to dots.
    return TsplEncoder::mmToDots(properties.value(QLatin1String(key)).toInt(), 203);
}

// Bytes of BITMAP data in a stream, walking it command by command.
qint64 bitmapBytes(const QByteArray &stream)
{
    // Lines other than BITMAP are skipped up to after their CRLF. A BITMAP header is five
    // comma-terminated numbers (x, y, width in bytes, height, mode), followed by width × height
    // data bytes and a CRLF. For example, "BITMAP 8,16,40,100,0," adds 4,000 and jumps 4,002 bytes
    // past the last comma.
    qint64 total = 0;
    qsizetype at = 0;
    while (at < stream.size()) {
        if (stream.mid(at, 7) != "BITMAP ") {
            const qsizetype end = stream.indexOf("\r\n", at);
            if (end < 0)
                break;
            at = end + 2;
            continue;
        }
        qsizetype cursor = at + 7;
        QList<qint64> header;
        // indexOf returns -1 when no comma is left, which sets cursor to 0 and ends the header
        // read. A stream cut short then stops the walk.
        while (header.size() < 5 && cursor > 0) {
            const qsizetype comma = stream.indexOf(',', cursor);
            header.append(stream.mid(cursor, comma - cursor).toLongLong());
            cursor = comma + 1;
        }
        if (header.size() < 5 || cursor <= 0)
            break;
        const qint64 size = header.at(2) * header.at(3);
        total += size;
        at = cursor + size + 2;
    }
    return total;
}

void reportLabel(benchmark::State &state, const PrintDocument &document, const QByteArray &stream)
{
    qint64 textBoxBytes = 0;
    qint64 labelBitmapBytes = 0;
    for (const PrintCommand &command : document.commands) {
        const QVariantMap &p = command.properties;
        if (command.kind == PrintCommandKind::Size)
            labelBitmapBytes = qint64(dots(p, "widthMm") + 7) / 8 * dots(p, "heightMm");
        // Counts only the text boxes the encoder itself would draw as pictures for this printer.
        if (command.kind == PrintCommandKind::Text && TsplEncoder::shouldRenderAsBitmap(command, labelPrinter()))
            textBoxBytes += qint64(dots(p, "widthMm") + 7) / 8 * dots(p, "heightMm");
    }
    state.counters["bytes_per_label"] = double(stream.size());
    state.counters["bitmap_bytes"] = double(bitmapBytes(stream));
    state.counters["text_box_bytes"] = double(textBoxBytes);
    state.counters["full_label_bitmap_bytes"] = double(labelBitmapBytes);
}

void renderAndEncode(benchmark::State &state, IPrintTemplate &label)
{
    const PrinterProfile profile = labelPrinter();
    const PrintJob job = ticketJob();
    const TsplEncoder encoder;
    PrintDocument document;
    QByteArray stream;
    // document and stream keep the last iteration's output for reportLabel after the loop. An
    // error ends the benchmark without setting any counters.
    for (auto _ : state) {
        QString error;
        if (!label.render(job, profile, &document, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const EncodedPayload payload = encoder.encode(document, profile);
        if (!payload.ok) {
            state.SkipWithError(qPrintable(payload.error));
            return;
        }
        stream = payload.data;
        benchmark::DoNotOptimize(stream.constData());
    }
    reportLabel(state, document, stream);
}

void weightLabel(benchmark::State &state)
{
    WeightLabelTemplate label;
    renderAndEncode(state, label);
}

void designerLabelTpl1(benchmark::State &state)
{
    JsonLabelTemplate label(QStringLiteral("tpl1"),
                            QStringLiteral(":/qt/qml/Tarvos/src/print_templates/tpl1.json"));
    QString error;
    // The template is loaded before timing, so reading its JSON is not measured.
    if (!label.load(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    renderAndEncode(state, label);
}

} // namespace

BENCHMARK(weightLabel)->Unit(benchmark::kMicrosecond);
BENCHMARK(designerLabelTpl1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already chosen; the QGuiApplication exists before any
    // benchmark runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
