// The product picker over 10,000 products. While it reads its catalogue the
// window must keep painting: a bar moved by a NumberAnimation (run by the GUI
// thread, like the page transitions) asks for a frame all the time, and every
// presented frame is timed. Figures: the longest gap between two frames from
// the start of the load to the first frame after it (by the wall clock, and
// the GUI thread's own processor time in it, which other processes on a busy
// machine do not inflate), and the time until the catalogue is shown; once for a picker being created (returning to
// weighing), once for "查找" on a shown picker. Beside them, the same page
// reads through LocalDatabase and from a snapshot of the catalogue (as the
// picker reads them), and the statements of those page reads run bare
// through the SQLite driver.
//
// Works in a temporary data folder on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise (e.g. xcb under Xvfb).

#include "database/cataloguesnapshot.h"
#include "database/localdatabase.h"
#include "isolatedfolders.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CatalogueSize = 10000;
constexpr int PageSize = 200;

QQmlEngine *engine = nullptr;
QQuickWindow *window = nullptr;
QHash<QString, double> figures;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

QSqlDatabase connection()
{
    return QSqlDatabase::database(QStringLiteral("tarvos_local_connection"));
}

// 10,000 products in four categories; most keep the default sort 0, every
// 50th has a sort of 1 to 3, so the order has more than one sort value.
bool fillCatalogue()
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    if (!database->initialize())
        return false;
    for (const char *name : {"水果", "蔬菜", "粮油", "干货"})
        database->createCategory(QString::fromUtf8(name));
    connection().transaction();
    QSqlQuery insert(connection());
    insert.prepare(QStringLiteral("INSERT INTO product (category_id, name, pinyin, code, unit_type, "
                                  "unit_price, sort) VALUES (?, ?, 'sp shangpin', ?, ?, ?, ?)"));
    for (int i = 0; i < CatalogueSize; ++i) {
        insert.addBindValue(1 + i % 4);
        insert.addBindValue(QStringLiteral("商品%1").arg(i));
        insert.addBindValue(QStringLiteral("C%1").arg(i));
        insert.addBindValue(i % 2 ? QStringLiteral("斤") : QStringLiteral("公斤"));
        insert.addBindValue(1.5 + i % 50);
        insert.addBindValue(i % 50 == 0 ? 1 + i % 3 : 0);
        if (!insert.exec())
            return false;
    }
    return connection().commit();
}

// A moment by the wall clock and by the GUI thread's processor time: on a
// busy machine the first also counts the time others had the processor, the
// second only the GUI thread's own work.
struct Moment
{
    Clock::time_point wall;
    double guiCpuMs = 0;
};

// The moments of the frames the window presents, from whichever thread
// presents them.
class FrameTimes
{
public:
    explicit FrameTimes(QQuickWindow *window)
    {
        pthread_getcpuclockid(pthread_self(), &m_guiClock);
        m_connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            const Moment moment = now();
            QMutexLocker lock(&m_mutex);
            m_times.push_back(moment);
        }, Qt::DirectConnection);
    }
    ~FrameTimes() { QObject::disconnect(m_connection); }

    Moment now() const
    {
        timespec cpu{};
        clock_gettime(m_guiClock, &cpu);
        return {Clock::now(), cpu.tv_sec * 1000.0 + cpu.tv_nsec / 1e6};
    }

    std::vector<Moment> times() const
    {
        QMutexLocker lock(&m_mutex);
        return m_times;
    }

    bool hasFrameAfter(Clock::time_point t) const
    {
        QMutexLocker lock(&m_mutex);
        return !m_times.empty() && m_times.back().wall > t;
    }

private:
    mutable QMutex m_mutex;
    std::vector<Moment> m_times;
    clockid_t m_guiClock{};
    QMetaObject::Connection m_connection;
};

// Runs the event loop until done() holds, or for at most timeoutMs.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct LoadFigures
{
    double maxGapMs = -1;
    double maxGapCpuMs = -1; // the GUI thread's own work in the longest of those
    double shownMs = -1;
    int products = 0;
};

// start() begins a load and returns the picker that loads. The load is over
// when the picker's `_loading` is false and a frame has been presented after
// that; the gaps are those between the start and that frame.
LoadFigures measureLoad(const std::function<QQuickItem *()> &start)
{
    LoadFigures result;
    FrameTimes frames(window);
    const Moment begin = frames.now();
    QQuickItem *picker = start();
    if (!picker)
        return result;
    if (!spinUntil([picker] { return !picker->property("_loading").toBool(); }))
        return result;
    const Clock::time_point loaded = Clock::now();
    window->update();
    if (!spinUntil([&] { return frames.hasFrameAfter(loaded); }))
        return result;

    Moment previous = begin;
    result.maxGapMs = 0;
    result.maxGapCpuMs = 0;
    for (const Moment &frame : frames.times()) {
        result.maxGapMs = std::max(result.maxGapMs, milliseconds(frame.wall - previous.wall));
        result.maxGapCpuMs = std::max(result.maxGapCpuMs, frame.guiCpuMs - previous.guiCpuMs);
        previous = frame;
        if (frame.wall > loaded)
            break;
    }
    result.shownMs = milliseconds(previous.wall - begin.wall);
    result.products = picker->property("allProducts").toList().size();
    return result;
}

QQuickItem *createPicker()
{
    QQmlComponent component(engine);
    component.setData("import Tarvos\nProductList { x: 440; width: 820; height: 680 }", QUrl());
    auto *picker = qobject_cast<QQuickItem *>(component.create());
    if (!picker) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    picker->setParent(window);
    picker->setParentItem(window->contentItem());
    return picker;
}

// A picker that has loaded and been drawn once; null on failure.
QQuickItem *shownPicker()
{
    FrameTimes frames(window);
    QQuickItem *picker = createPicker();
    if (!picker || !spinUntil([picker] { return !picker->property("_loading").toBool(); }))
        return nullptr;
    const Clock::time_point loaded = Clock::now();
    window->update();
    return spinUntil([&] { return frames.hasFrameAfter(loaded); }) ? picker : nullptr;
}

// At once: the benchmark never enters exec(), where a deleteLater() would be
// carried out, and pickers kept alive would grow the script heap run by run.
void destroy(QQuickItem *picker)
{
    delete picker;
    QCoreApplication::processEvents();
}

// Reports the runs' figures: the worst and the median of their longest gaps,
// and their mean time until shown.
void report(benchmark::State &state, const QString &name, const std::vector<LoadFigures> &runs)
{
    if (runs.empty())
        return;
    std::vector<double> gaps;
    double worstCpu = 0;
    double shown = 0;
    for (const LoadFigures &run : runs) {
        gaps.push_back(run.maxGapMs);
        worstCpu = std::max(worstCpu, run.maxGapCpuMs);
        shown += run.shownMs;
    }
    std::sort(gaps.begin(), gaps.end());
    shown /= double(runs.size());
    const double median = gaps.at(gaps.size() / 2);
    state.counters["max_gap_ms"] = gaps.back();
    state.counters["median_gap_ms"] = median;
    state.counters["max_gap_cpu_ms"] = worstCpu;
    state.counters["products"] = runs.back().products;
    figures.insert(name + QStringLiteral(" gap"), gaps.back());
    figures.insert(name + QStringLiteral(" median gap"), median);
    figures.insert(name + QStringLiteral(" gap cpu"), worstCpu);
    figures.insert(name + QStringLiteral(" shown"), shown);
}

bool recordRun(benchmark::State &state, const LoadFigures &run, std::vector<LoadFigures> *runs)
{
    if (run.maxGapMs < 0 || run.products != CatalogueSize) {
        state.SkipWithError("the picker did not load the whole catalogue");
        return false;
    }
    state.SetIterationTime(run.shownMs / 1000.0);
    runs->push_back(run);
    return true;
}

// The same window with a shown picker and nothing loading: the gaps that
// drawing alone leaves on this machine.
void BM_IdleFrames(benchmark::State &state)
{
    QQuickItem *picker = shownPicker();
    if (!picker) {
        state.SkipWithError("the picker did not show");
        return;
    }
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        FrameTimes frames(window);
        const Moment begin = frames.now();
        spinUntil([&begin] { return Clock::now() - begin.wall > std::chrono::milliseconds(500); });
        const std::vector<Moment> times = frames.times();
        Moment previous = begin;
        for (const Moment &frame : times) {
            worst = std::max(worst, milliseconds(frame.wall - previous.wall));
            worstCpu = std::max(worstCpu, frame.guiCpuMs - previous.guiCpuMs);
            previous = frame;
        }
        state.SetIterationTime(times.empty() ? 0.5 : 0.5 / double(times.size()));
    }
    destroy(picker);
    state.counters["max_gap_ms"] = worst;
    state.counters["max_gap_cpu_ms"] = worstCpu;
    figures.insert(QStringLiteral("idle gap"), worst);
    figures.insert(QStringLiteral("idle gap cpu"), worstCpu);
}

// The picker made anew, as when the operator returns to weighing.
void BM_PickerCreatedLoad(benchmark::State &state)
{
    std::vector<LoadFigures> runs;
    for (auto _ : state) {
        QQuickItem *picker = nullptr;
        const LoadFigures run = measureLoad([&picker] { return picker = createPicker(); });
        if (picker)
            destroy(picker);
        if (!recordRun(state, run, &runs))
            break;
    }
    report(state, QStringLiteral("created"), runs);
}

// "查找" with an empty field on a shown picker: the whole catalogue again.
void BM_PickerSearchLoad(benchmark::State &state)
{
    QQuickItem *picker = shownPicker();
    if (!picker) {
        state.SkipWithError("the picker did not show");
        return;
    }
    std::vector<LoadFigures> runs;
    for (auto _ : state) {
        const LoadFigures run = measureLoad([picker] {
            QMetaObject::invokeMethod(picker, "loadProducts", Q_ARG(QVariant, QString()));
            return picker;
        });
        if (!recordRun(state, run, &runs))
            break;
    }
    destroy(picker);
    report(state, QStringLiteral("search"), runs);
}

// Times read() once per iteration and keeps the mean under `figure`; read()
// returns the rows it read.
void timeReads(benchmark::State &state, const QString &figure, const std::function<int()> &read)
{
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        rows = read();
        const double ms = milliseconds(Clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    state.counters["rows"] = rows;
    if (state.iterations() > 0)
        figures.insert(figure, total / double(state.iterations()));
}

// Pages of 200 from the first on, until one holds fewer; the rows of all.
int readPages(const std::function<int(int page)> &readPage)
{
    int rows = 0;
    for (int page = 0;; ++page) {
        const int size = readPage(page);
        rows += size;
        if (size < PageSize)
            return rows;
    }
}

// The picker's page reads, from C++.
void BM_PageReadsThroughLocalDatabase(benchmark::State &state)
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    timeReads(state, QStringLiteral("pages"), [database] {
        return readPages([database](int page) {
            return int(database->getProductList(QString(), page, PageSize)
                               .value(QStringLiteral("Data")).toList().size());
        });
    });
}

// The same pages from a snapshot taken afresh each time, as a load does.
void BM_PageReadsThroughSnapshot(benchmark::State &state)
{
    CatalogueSnapshot snapshot;
    timeReads(state, QStringLiteral("snapshot pages"), [&snapshot] {
        snapshot.take();
        const int rows = readPages([&snapshot](int page) {
            return int(snapshot.getProductList(QString(), page, PageSize)
                               .value(QStringLiteral("Data")).toList().size());
        });
        snapshot.release();
        return rows;
    });
}

// The statements as the list's order and filter define them, written out
// here: the bare SQL does not depend on the code it is set beside.
const QString productFilter = QStringLiteral(
        " FROM product p LEFT JOIN category c ON c.id = p.category_id"
        " WHERE (:keyword = '' OR p.name LIKE :pattern OR p.pinyin LIKE :pattern"
        " OR p.code LIKE :pattern OR p.barcode LIKE :pattern OR c.name LIKE :pattern)");
const QString productColumns = QStringLiteral(
        "SELECT p.id AS Id, p.category_id AS CategoryId, COALESCE(c.name, '') AS CategoryName, "
        "p.name AS Name, p.pinyin AS Pinyin, p.code AS Code, p.barcode AS Barcode, "
        "p.img_url AS ImgUrl, p.unit_type AS UnitType, p.unit_price AS UnitPrice, p.tag AS Tag, "
        "p.sort AS Sort, p.created_at AS CreatedAt");
const QString listOrder = QStringLiteral(" ORDER BY p.sort ASC, p.id DESC");

// Runs sql with an empty keyword (and values) and steps through its rows,
// reading every value but making no row map; returns the rows.
int runBare(const QString &sql, const QVariantMap &values = {})
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    query.prepare(sql);
    query.bindValue(QStringLiteral(":keyword"), QStringLiteral(""));
    query.bindValue(QStringLiteral(":pattern"), QStringLiteral("%%"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    query.exec();
    int rows = 0;
    const int columns = query.record().count();
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(query.value(i));
        ++rows;
    }
    return rows;
}

// The same page reads as bare SQL through the driver: for every page the
// count and the page by LIMIT and OFFSET.
void BM_PageReadsSqlAlone(benchmark::State &state)
{
    static const QString countSql = QStringLiteral("SELECT COUNT(*)") + productFilter;
    static const QString pageSql = productColumns + productFilter + listOrder
            + QStringLiteral(" LIMIT :limit OFFSET :offset");
    timeReads(state, QStringLiteral("sql pages"), [] {
        return readPages([](int page) {
            runBare(countSql);
            return runBare(pageSql, {{QStringLiteral(":limit"), PageSize},
                                     {QStringLiteral(":offset"), page * PageSize}});
        });
    });
}

// The whole catalogue in one statement: what no paging can go below.
void BM_WholeCatalogueSqlAlone(benchmark::State &state)
{
    static const QString sql = productColumns + productFilter + listOrder;
    timeReads(state, QStringLiteral("sql whole"), [] { return runBare(sql); });
}

} // namespace

BENCHMARK(BM_IdleFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PickerCreatedLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PickerSearchLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PageReadsThroughLocalDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageReadsThroughSnapshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageReadsSqlAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WholeCatalogueSqlAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QTemporaryDir root;
    setUpIsolatedFolders(root);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (!fillCatalogue()) {
        std::fprintf(stderr, "cannot fill the catalogue: %s\n",
                     qPrintable(LocalDatabase::sharedInstance()->lastError()));
        return 1;
    }

    QQmlEngine qmlEngine;
    qmlEngine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine = &qmlEngine;
    QQmlComponent windowComponent(&qmlEngine);
    windowComponent.setData(R"(
import QtQuick
Window {
    width: 1280; height: 720; visible: true
    Rectangle {
        width: 40; height: 8; color: "steelblue"
        NumberAnimation on x { from: 0; to: 400; duration: 1000; loops: Animation.Infinite }
    }
}
)", QUrl());
    window = qobject_cast<QQuickWindow *>(windowComponent.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(windowComponent.errorString()));
        return 1;
    }

    // The station has drawn its screens before the operator comes back to
    // weighing: fonts, glyphs and shaders are warm by then.
    if (QQuickItem *warm = shownPicker())
        destroy(warm);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double sqlPages = figures.value(QStringLiteral("sql pages"));
    const double sqlWhole = figures.value(QStringLiteral("sql whole"));
    std::printf("\nat %d products (gap: the longest between two frames while loading; goal <= 100 ms):\n",
                CatalogueSize);
    for (const char *name : {"created", "search"}) {
        const QString key = QString::fromLatin1(name);
        if (!figures.contains(key + QStringLiteral(" shown")))
            continue;
        const double shown = figures.value(key + QStringLiteral(" shown"));
        std::printf("  %-8s max gap %6.1f ms (median of the runs %6.1f, GUI thread's own work %6.1f), "
                    "shown after %6.1f ms: %.1fx the bare page reads, %.1fx the one statement\n", name,
                    figures.value(key + QStringLiteral(" gap")), figures.value(key + QStringLiteral(" median gap")),
                    figures.value(key + QStringLiteral(" gap cpu")), shown, sqlPages > 0 ? shown / sqlPages : 0.0,
                    sqlWhole > 0 ? shown / sqlWhole : 0.0);
    }
    std::printf("  idle     max gap %6.1f ms (GUI thread's own work %6.1f)\n",
                figures.value(QStringLiteral("idle gap")), figures.value(QStringLiteral("idle gap cpu")));
    std::printf("  page reads through LocalDatabase %7.1f ms\n", figures.value(QStringLiteral("pages")));
    std::printf("  page reads of a snapshot         %7.1f ms\n", figures.value(QStringLiteral("snapshot pages")));
    std::printf("  bare page reads (count + LIMIT/OFFSET) %7.1f ms\n", sqlPages);
    std::printf("  whole catalogue in one statement %7.1f ms\n", sqlWhole);
    delete window;
    return 0;
}
