// Download over loopback beside curl fetching the same file from the same
// server (throughput ratio and peak memory), and a cache hit in
// IfNoneCacheRequest mode beside reading the same cache file directly.
#include "loopbackhttpserver.h"
#include "network/network.h"
#include "network/networkcallable.h"
#include "network/networkparams.h"
#include "network/networktype.h"
#include "processmemory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The 200 MiB file drives both download timings, their bytes-processed figures and the MiB/s rates
// printed at the end; the 20 MiB file is used only by the peak-memory run.
constexpr qint64 largeFileSize = 200LL * 1024 * 1024;
constexpr qint64 smallFileSize = 20LL * 1024 * 1024;

// Both pointers are set in main to objects local to main, before any benchmark runs, and stay
// valid until the benchmarks have finished.
QTemporaryDir *workDir;
LoopbackHttpServer *server;
// Wall time and run counts are summed over every iteration, including skipped ones, so main can
// print mean rates after all benchmarks are done.
double qtSeconds = 0, curlSeconds = 0;
int qtRuns = 0, curlRuns = 0;
// -1 marks that the peak-memory benchmark did not run, which main checks before printing.
qint64 peakGrowthSmall = -1, peakGrowthLarge = -1;

// Fills one 1 MiB block from a generator with fixed seed 7, so the content is the same on every
// run, then writes it repeatedly; the last write is cut to what remains, e.g. 1.5 MiB becomes 1
// MiB plus 0.5 MiB.
void writeFile(const QString &path, qint64 size)
{
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    // 1048576 bytes / 4 = 262144 words of 32 bits, which fill the whole block.
    generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), qMin<qint64>(block.size(), size - written));
}

// Runs one request to its finish; true when it reported the expected signal.
template<typename Signal>
bool runRequest(NetworkParams *params, Signal expected)
{
    NetworkCallable callable;
    QEventLoop loop;
    bool succeeded = false;
    // Both connections must exist before go() starts the request; the lambda's reference to
    // succeeded stays valid because exec() keeps this frame alive until finish.
    QObject::connect(&callable, expected, [&] { succeeded = true; });
    QObject::connect(&callable, &NetworkCallable::finish, &loop, &QEventLoop::quit);
    params->go(&callable);
    loop.exec();
    return succeeded;
}

bool downloadWithClient(const QString &name)
{
    // Every run writes to the same file, and success also requires its size to equal the served
    // source's size.
    const QString dest = workDir->filePath(QStringLiteral("out-qt.bin"));
    return runRequest(Network::sharedInstance()->get(server->url("/files/" + name))->toDownload(dest),
                      &NetworkCallable::success)
        && QFileInfo(dest).size() == QFileInfo(workDir->filePath("root/" + name)).size();
}

void BM_DownloadNetwork(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!downloadWithClient(QStringLiteral("large.bin")))
            state.SkipWithError("download failed");
        // nsecsElapsed() / 1e9 turns nanoseconds into seconds, e.g. 450000000 ns gives 0.45 s.
        qtSeconds += timer.nsecsElapsed() / 1e9;
        ++qtRuns;
    }
    state.SetBytesProcessed(state.iterations() * largeFileSize);
}

void BM_DownloadCurl(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // curl writes the body to its own file; -sS hides progress but still reports errors, and
        // any non-zero exit code, including curl failing to start, skips the run.
        const int code = QProcess::execute(
            QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-o"),
                                     workDir->filePath(QStringLiteral("out-curl.bin")),
                                     server->url(QStringLiteral("/files/large.bin"))});
        if (code != 0)
            state.SkipWithError("curl failed");
        curlSeconds += timer.nsecsElapsed() / 1e9;
        ++curlRuns;
    }
    state.SetBytesProcessed(state.iterations() * largeFileSize);
}

// Peak resident memory added by one download, for a small and a large file.
void BM_DownloadPeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        for (const auto &[name, growth] : {std::pair{QStringLiteral("small.bin"), &peakGrowthSmall},
                                           std::pair{QStringLiteral("large.bin"), &peakGrowthLarge}}) {
            // The peak restarts at the resident size, so the difference is
            // what the download added on top of it (never negative).
            ProcessMemory::resetPeak();
            const qint64 before = ProcessMemory::statusKb("VmHWM:");
            if (!downloadWithClient(name))
                state.SkipWithError("download failed");
            *growth = ProcessMemory::statusKb("VmHWM:") - before;
        }
    }
    state.counters["peak_growth_20MB_kB"] = double(peakGrowthSmall);
    state.counters["peak_growth_200MB_kB"] = double(peakGrowthLarge);
}

// The %1 stays in the returned URL and is filled by cachedRequest, e.g. size 1024 gives
// /echo?cached=1024, so each size has its own cache key.
QString cachedUrl()
{
    return server->url(QStringLiteral("/echo?cached=%1"));
}

NetworkParams *cachedRequest(qint64 size)
{
    return Network::sharedInstance()->get(cachedUrl().arg(size))->setCacheMode(
        NetworkType::IfNoneCacheRequest);
}

void BM_CacheHit(benchmark::State &state)
{
    const qint64 size = state.range(0);
    // Writing the entry before the timed loop means every measured request should be answered from
    // the cache; the body is size copies of 'c'.
    NetworkParams *first = cachedRequest(size);
    Network::sharedInstance()->responseCache().write(first->data().cacheKey(), QString(size, QLatin1Char('c')));
    delete first;
    for (auto _ : state) {
        if (!runRequest(cachedRequest(size), &NetworkCallable::cache))
            state.SkipWithError("cache hit failed");
    }
    QCoreApplication::processEvents(); // release the finished request objects
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_CacheFileRead(benchmark::State &state)
{
    // Reads the file BM_CacheHit wrote for the same size, so a run of this benchmark alone reports
    // the file missing.
    const qint64 size = state.range(0);
    NetworkParams *params = cachedRequest(size);
    const QString path = Network::sharedInstance()->responseCache().filePath(params->data().cacheKey());
    delete params;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cache file missing");
        benchmark::DoNotOptimize(file.readAll());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

// Real time is reported because the download work is not confined to this thread's CPU time: it
// waits on the event loop, and for curl on another process.
BENCHMARK(BM_DownloadNetwork)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadCurl)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each Arg becomes state.range(0): a 1 KiB and a 1 MiB cached body.
BENCHMARK(BM_CacheHit)->Arg(1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CacheFileRead)->Arg(1024)->Arg(1024 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    LoopbackHttpServer httpServer;
    workDir = &dir;
    server = &httpServer;
    // The server is started on root only after both files exist and the cache directory is set, so
    // every benchmark finds them.
    QDir().mkpath(dir.filePath(QStringLiteral("root")));
    writeFile(dir.filePath(QStringLiteral("root/large.bin")), largeFileSize);
    writeFile(dir.filePath(QStringLiteral("root/small.bin")), smallFileSize);
    Network::sharedInstance()->setCacheDir(dir.filePath(QStringLiteral("cache")));
    if (!httpServer.start(dir.filePath(QStringLiteral("root"))))
        qFatal("loopback server did not start");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (qtRuns > 0 && curlRuns > 0) {
        const double megabytes = largeFileSize / (1024.0 * 1024.0);
        // E.g. 3 runs taking 1.5 s in all give 200 × 3 / 1.5 = 400 MiB/s; with curl at 500 MiB/s
        // the ratio is 0.80.
        const double qtRate = megabytes * qtRuns / qtSeconds;
        const double curlRate = megabytes * curlRuns / curlSeconds;
        std::printf("\n200 MiB download: client %.0f MiB/s, curl %.0f MiB/s, ratio %.2f (goal >= 0.80)\n",
                    qtRate, curlRate, qtRate / curlRate);
    }
    if (peakGrowthLarge >= 0)
        std::printf("peak memory added by one download: 20 MiB file %lld kB, 200 MiB file %lld kB\n",
                    peakGrowthSmall, peakGrowthLarge);
    return 0;
}
