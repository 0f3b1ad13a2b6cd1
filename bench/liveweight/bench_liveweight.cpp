// The home page's live weight, in the real main window: a socat pseudo-
// terminal pair, the page's own connection on one end, this program writing
// 16-byte weight frames at 20 per second on the other. Latency is the time
// from the return of the write of a frame's last byte to the change of
// Home's _scaleWeight to that frame's weight (goal: p99 under 10 ms). Then,
// with nothing arriving, the CPU share of the idle page (its port-list and
// printer refreshes run every 2 s).
//
// LUMIRO_BENCH_SECONDS shortens the 60 s run.

#include "app/startup.h"
#include "print/service/printservice.h"
#include "serial/serialportmanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FramesPerSecond = 20;
constexpr double GoalP99Ms = 10.0;
constexpr int IdleSeconds = 10;

int runSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("LUMIRO_BENCH_SECONDS");
    // Zero, unset or negative values give 60 s. At 20 frames per second, the default run is 1,200
    // frames.
    return seconds > 0 ? seconds : 60;
}

// The frame a scale sends for a stable weight of n grams.
QByteArray frameForGrams(int grams)
{
    // Three decimals, left-padded with '0' to six characters: 1,001 g gives "01.001". The body "S
    // 01.001kg" is then 10 bytes, and the frame is 16 with the check byte, the framing bytes and
    // the trailing NUL.
    const QByteArray field = QByteArray::number(grams / 1000.0, 'f', 3).rightJustified(6, '0');
    QByteArray body;
    body.append('S').append(' ').append(field).append("kg");
    // The check byte is the XOR of every body byte; the framing bytes are not included.
    unsigned char check = 0;
    for (char c : body)
        check ^= static_cast<unsigned char>(c);
    QByteArray bytes("\x01\x02", 2);
    bytes.append(body).append(static_cast<char>(check)).append("\x03\x04", 2).append('\0');
    return bytes;
}

// Depth-first search by objectName through the visual children; the first match wins.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

double processCpuSeconds()
{
    // User plus system CPU time of the whole process, all threads included, in seconds.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
            + usage.ru_stime.tv_usec / 1e6;
}

void runEventLoopFor(int milliseconds)
{
    // Keeps Qt timers, events and serial reads running while waiting, which a plain sleep would
    // block.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The real window with the home page, connected to one end of a pty pair.
class Station
{
public:
    bool start(QString *error)
    {
        m_scaleLink = m_dir.filePath(QStringLiteral("scale"));
        const QString appLink = m_dir.filePath(QStringLiteral("app"));
        const QString pty = QStringLiteral("pty,raw,echo=0,link=%1");
        // socat creates a pty pair with each end linked under the temporary folder. The poll waits
        // up to 10 s for both links to appear.
        m_socat.start(QStringLiteral("socat"), {pty.arg(m_scaleLink), pty.arg(appLink)});
        QElapsedTimer waited;
        waited.start();
        while (!(QFileInfo::exists(m_scaleLink) && QFileInfo::exists(appLink)) && waited.elapsed() < 10000)
            runEventLoopFor(20);
        if (!QFileInfo::exists(appLink)) {
            *error = QStringLiteral("socat made no pty pair");
            return false;
        }

        // printService is set on the context before the root document loads, so the QML finds it
        // when objects are created.
        m_engine.rootContext()->setContextProperty(QStringLiteral("printService"), new PrintService(&m_engine));
        Startup::loadRootDocument(m_engine);
        auto *window = m_engine.rootObjects().isEmpty()
                ? nullptr : qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        m_home = window ? findItem(window->contentItem(), QStringLiteral("home")) : nullptr;
        auto *link = m_home ? m_home->findChild<SerialPortManager *>(QStringLiteral("serialPortManager")) : nullptr;
        // Connects the home page's own serial manager to the app end, so frames take the same path
        // through the page as they would from a scale.
        if (!link || !link->connectSerialPort(appLink, 115200, 8, 0, 1, 0)) {
            *error = QStringLiteral("the home page did not open the pty");
            return false;
        }
        runEventLoopFor(500); // first frame shown, start-up work done
        return true;
    }

    ~Station()
    {
        // Ends socat, and with it the pty pair, before the member folder holding the links is
        // removed.
        m_socat.terminate();
        m_socat.waitForFinished(5000);
    }

    QObject *home() const { return m_home; }
    QString scaleLink() const { return m_scaleLink; }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    QQmlApplicationEngine m_engine;
    QQuickItem *m_home = nullptr;
    QString m_scaleLink;
};

// Set by main only after start succeeds; both benchmarks read it.
Station *station = nullptr;

// Records the time of every change of Home's weight, in grams.
class WeightWatcher : public QObject
{
    Q_OBJECT

public:
    explicit WeightWatcher(QObject *home) : m_home(home)
    {
        const QMetaObject *meta = home->metaObject();
        // _scaleWeight is found through the meta-object, and its notify signal is connected to
        // onWeightChanged by method index.
        m_weight = meta->property(meta->indexOfProperty("_scaleWeight"));
        connect(home, m_weight.notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSlot("onWeightChanged()")));
    }

    std::vector<std::pair<int, Clock::time_point>> changes;

public slots:
    void onWeightChanged()
    {
        // The weight is read in kg and rounded to grams, so 1.001 becomes 1001, which identifies
        // the frame it came from.
        const int grams = int(std::lround(m_weight.read(m_home).toDouble() * 1000));
        changes.emplace_back(grams, Clock::now());
    }

private:
    QObject *m_home;
    QMetaProperty m_weight;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    // Nearest-rank percentile. With 1,200 values, p = 0.99 picks sorted index 1,187; a single
    // value gives index 0; an empty list gives NaN.
    const size_t index = std::min(values.size() - 1, size_t(std::ceil(p * values.size())) - 1);
    return values[index];
}

double lastP99Ms = NAN;
double lastIdleShare = NAN;

void liveWeightLatency(benchmark::State &state)
{
    const int frames = runSeconds() * FramesPerSecond;
    for (auto _ : state) {
        WeightWatcher watcher(station->home());
        std::vector<Clock::time_point> written(frames);
        std::atomic<bool> done{false};
        std::atomic<bool> failed{false};
        const QByteArray path = QFile::encodeName(station->scaleLink());
        // Weights 1.001 kg, 1.002 kg, ...: every frame changes the weight.
        std::thread writer([&] {
            const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
            if (fd < 0) {
                failed = true;
                done = true;
                return;
            }
            const auto start = Clock::now();
            for (int i = 0; i < frames; ++i) {
                // Frames are scheduled at start + 50 ms × i rather than 50 ms after the previous
                // write, so time spent writing does not accumulate as drift.
                std::this_thread::sleep_until(start + std::chrono::milliseconds(1000 / FramesPerSecond) * i);
                const QByteArray bytes = frameForGrams(1001 + i % 9000);
                if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
                    failed = true;
                // written[i] is taken after the write returns, which is where the measured latency
                // starts. A short write marks the run failed, but the loop goes on.
                written[size_t(i)] = Clock::now();
            }
            ::close(fd);
            done = true;
        });
        // Meanwhile the main thread runs the event loop in 50 ms slices, so the page reads and
        // updates while the writer thread writes.
        while (!done)
            runEventLoopFor(50);
        // An extra 200 ms lets the last frames reach the page before the results are read.
        runEventLoopFor(200);
        writer.join();
        if (failed) {
            state.SkipWithError("writing to the pty failed");
            return;
        }

        std::vector<double> latencies;
        for (const auto &[grams, at] : watcher.changes) {
            // The weight minus 1001 gives the frame index; changes outside the written frames are
            // ignored. Negative latencies are clamped to zero.
            const int i = grams - 1001;
            if (i < 0 || i >= frames)
                continue;
            const double ms = std::chrono::duration<double, std::milli>(at - written[size_t(i)]).count();
            latencies.push_back(std::max(0.0, ms));
        }
        lastP99Ms = percentile(latencies, 0.99);
        state.counters["frames"] = frames;
        state.counters["seen"] = double(latencies.size());
        state.counters["p50_ms"] = percentile(latencies, 0.50);
        state.counters["p99_ms"] = lastP99Ms;
        state.counters["max_ms"] = latencies.empty() ? NAN : *std::max_element(latencies.begin(), latencies.end());
        // Manual time is the scheduled length of the run: frames divided by 20.
        state.SetIterationTime(double(frames) / FramesPerSecond);
    }
}

void idleHomePageCpu(benchmark::State &state)
{
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventLoopFor(IdleSeconds * 1000);
        const double wallSeconds = wall.nsecsElapsed() / 1e9;
        // CPU seconds over wall seconds: 0.05 s of CPU in 10 s gives 0.005, reported as 0.5 %.
        lastIdleShare = (processCpuSeconds() - cpuBefore) / wallSeconds;
        state.counters["cpu_percent"] = lastIdleShare * 100;
        state.SetIterationTime(wallSeconds);
    }
}

} // namespace

BENCHMARK(liveWeightLatency)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(idleHomePageCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char *argv[])
{
    // Settings and data of this run stay in a folder of its own.
    QTemporaryDir home;
    // Each variable points to a subfolder named after itself, for example XDG_CONFIG_HOME to
    // <temp>/XDG_CONFIG_HOME.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name))));
    // Offscreen only when there is no display and no platform was chosen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication app(argc, argv);
    Startup::setApplicationIdentity();
    Station running;
    QString error;
    if (!running.start(&error)) {
        std::fprintf(stderr, "bench_liveweight: %s\n", qPrintable(error));
        return 1;
    }
    // Published only after a successful start, which both benchmarks rely on.
    station = &running;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Both values come from the single iteration of each benchmark and stay NaN if it did not run.
    std::printf("live weight: p99 %.2f ms, goal under %.0f ms, ratio %.2fx; idle home page CPU %.2f %%\n",
                lastP99Ms, GoalP99Ms, lastP99Ms / GoalP99Ms, lastIdleShare * 100);
    return 0;
}

#include "bench_liveweight.moc"
