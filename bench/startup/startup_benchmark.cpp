#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// Time from process start to the first frame of Main, beside a bare Qt Quick
// ApplicationWindow started and measured the same way. Runs under whatever
// platform QT_QPA_PLATFORM names (offscreen without a display; Xvfb works too).
namespace {

QProcessEnvironment probeEnvironment(const QTemporaryDir &home)
{
    // Main removes stale keys at start, so it writes settings: keep them away
    // from the user's own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Seconds from starting the probe to its report of the first swapped frame.
double secondsToFirstFrame(const char *mode, const QProcessEnvironment &env)
{
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    probe.start(QStringLiteral(FIRST_FRAME_PROBE), {QString::fromLatin1(mode)});
    while (!probe.canReadLine()) {
        if (!probe.waitForReadyRead(30000))
            return -1;
    }
    const qint64 nanoseconds = timer.nsecsElapsed();
    probe.waitForFinished(30000);
    return probe.readLine() == "frame\n" ? double(nanoseconds) / 1e9 : -1;
}

void firstFrame(benchmark::State &state, const char *mode)
{
    QTemporaryDir home;
    const QProcessEnvironment env = probeEnvironment(home);
    secondsToFirstFrame(mode, env); // warms the file cache
    for (auto _ : state) {
        const double seconds = secondsToFirstFrame(mode, env);
        if (seconds < 0) {
            state.SkipWithError("the probe showed no frame");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// Keeps the mean time of each benchmark for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Keyed by the capture name ("lumiro_main", "bare_window").
    QMap<QString, double> meanSeconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                meanSeconds.insert(QString::fromStdString(run.run_name.function_name).section(QLatin1Char('/'), 1, 1),
                                   run.real_accumulated_time / double(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK_CAPTURE(firstFrame, lumiro_main, "main")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(firstFrame, bare_window, "bare")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const QString mainName = QStringLiteral("lumiro_main");
    const QString bareName = QStringLiteral("bare_window");
    if (reporter.meanSeconds.contains(mainName) && reporter.meanSeconds.contains(bareName)) {
        const double main = reporter.meanSeconds.value(mainName);
        const double bare = reporter.meanSeconds.value(bareName);
        std::printf("first frame: Main %.1f ms, bare window %.1f ms, ratio %.2fx (goal under 1.5x)\n",
                    main * 1e3, bare * 1e3, main / bare);
    }
    return 0;
}
