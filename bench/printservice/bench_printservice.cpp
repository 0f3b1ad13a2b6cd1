/*
 * Times printing a label through PrintService until a local socket printer has received its last
 * byte, against sending the same captured bytes with plain "lp" to a CUPS raw queue, and times
 * refreshing a list of 20 queues. main starts the socket printer and a CUPS scheduler, adds 20 raw
 * queues that all send to the printer's port, builds the service, refreshes its printer list and
 * selects the label queue before any benchmark runs. The benchmarks reach those objects through
 * two globals. Each print benchmark stores its mean under "service/<id>" or "lp/<id>", and main
 * prints the service-to-lp ratio for each template afterwards.
 */
#include "cupsscheduler.h"
#include "labelpayloads.h"
#include "lptolastbyte.h"
#include "print/encoders/tsplencoder.h"
#include "print/service/printservice.h"
#include "printerlist.h"
#include "printtestbed.h"
#include "socketprinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

SocketPrinter *printer = nullptr;
PrintService *service = nullptr;
// Mean seconds per iteration, keyed "service/<template id>" or "lp/<template id>".
QHash<QString, double> meanSeconds; // by benchmark name

QVariantMap payloadFor(const QString &templateId)
{
    // Only "weight_label" selects the weight label; any other id, such as "tpl1", gets the ticket
    // row.
    return templateId == QLatin1String("weight_label") ? LabelPayloads::weightLabel()
                                                       : LabelPayloads::ticketRow();
}

void record(benchmark::State &state, const QString &name, double total)
{
    // A benchmark skipped before its first iteration records nothing, which also avoids dividing
    // by zero.
    if (state.iterations() > 0)
        meanSeconds.insert(name, total / double(state.iterations()));
}

void BM_PrintServiceToLastByte(benchmark::State &state, const char *templateId)
{
    const QString id = QString::fromLatin1(templateId);
    const QVariantMap payload = payloadFor(id);
    double total = 0;
    for (auto _ : state) {
        // The job count is taken before printing, so the wait below looks only at the job this
        // print creates.
        const int job = printer->jobCount();
        const Clock::time_point start = Clock::now();
        if (!service->printLabelWithTemplate(id, payload, 1)) {
            state.SkipWithError(qPrintable(service->lastError()));
            // break ends the benchmark at once, so a failing service is reported once rather than
            // for every iteration.
            break;
        }
        const double seconds = secondsToLastByte(*printer, start, job);
        if (seconds < 0) {
            state.SkipWithError("the socket printer received nothing");
            break;
        }
        // With manual time, only the span from the print call to the printer's last byte counts.
        state.SetIterationTime(seconds);
        total += seconds;
    }
    record(state, QStringLiteral("service/") + id, total);
}

// The same bytes handed to "lp" directly.
void BM_LpToLastByte(benchmark::State &state, const char *templateId)
{
    const QString id = QString::fromLatin1(templateId);
    // Print once through the service to capture the exact bytes.
    const int job = printer->jobCount();
    service->printLabelWithTemplate(id, payloadFor(id), 1);
    printer->waitForJobs(job + 1, 30000);
    // The captured bytes of the job just printed are sent through "lp" to the label queue, and the
    // function returns the total seconds.
    const double total = lpToLastByte(state, *printer, QStringLiteral("Bench_Label"), printer->jobs().at(job));
    record(state, QStringLiteral("lp/") + id, total);
}

// Until the new list is applied: the discovery runs on a thread of its own
// and the GUI thread waits for it at most a frame.
void BM_RefreshPrinters20Queues(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PrinterList::refresh(*service));
    // main adds 20 queues, so this shows how many the service actually listed.
    state.counters["queues"] = double(service->printerIds().size());
}

// The part the GUI thread waits for.
void BM_RefreshCallOnTheGuiThread(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(service->refreshPrinters());
        // Waiting for the discovery is excluded from timing, so the next iteration starts with
        // none in flight and only the call itself is measured.
        state.PauseTiming();
        PrinterList::refresh(*service); // let the discovery in flight land
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_PrintServiceToLastByte, weight_label, "weight_label")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_LpToLastByte, weight_label, "weight_label")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_PrintServiceToLastByte, tpl1, "tpl1")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_LpToLastByte, tpl1, "tpl1")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_RefreshPrinters20Queues)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RefreshCallOnTheGuiThread)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts for text drawn as bitmaps
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
    QTemporaryDir root;
    // The variable is set before the service is built, so it points at the temporary directory
    // when the service starts.
    qputenv("LUMIRO_TEST_ROOT", QFile::encodeName(root.path()));

    SocketPrinter socketPrinter;
    CupsScheduler cups;
    QString error;
    // If the socket printer fails, the scheduler is never started, and error holds the message
    // from whichever one failed.
    if (!socketPrinter.start(&error) || !cups.start(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    printer = &socketPrinter;
    // The label queue first, so it is the current printer; then 19 more and
    // the queue plain "lp" is timed on.
    cups.addRawQueue(QStringLiteral("Bench_Label"), socketPrinter.port());
    // i from 1 to 19 gives zero-padded names Queue_01 to Queue_19, all printing to the same socket
    // printer.
    for (int i = 1; i < 20; ++i)
        cups.addRawQueue(QStringLiteral("Queue_%1").arg(i, 2, 10, QLatin1Char('0')), socketPrinter.port());

    PrintService printService;
    printService.setDocumentOpener(std::make_unique<RecordingOpener>());
    service = &printService;
    // The list has to hold the queues before Bench_Label can be selected.
    PrinterList::refresh(printService);
    printService.selectPrinter(QStringLiteral("Bench_Label"));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const char *id : {"weight_label", "tpl1"}) {
        const double viaService = meanSeconds.value(QStringLiteral("service/") + QLatin1String(id));
        const double viaLp = meanSeconds.value(QStringLiteral("lp/") + QLatin1String(id));
        // E.g. 60 ms through the service and 50 ms through lp give a ratio of 1.20x; a template is
        // printed only when both of its means were recorded.
        if (viaService > 0 && viaLp > 0)
            std::printf("%-13s service %.1f ms, lp %.1f ms, ratio %.2fx (goal < 1.2x)\n", id,
                        viaService * 1000, viaLp * 1000, viaService / viaLp);
    }
    cups.stop();
    socketPrinter.stop();
    return 0;
}
