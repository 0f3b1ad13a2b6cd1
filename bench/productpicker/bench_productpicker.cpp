// The product picker over 10,000 products. While it reads its catalogue the
// window must keep painting: a bar moved by a NumberAnimation (run by the GUI
// thread, like the page transitions) asks for a frame all the time, and every
// presented frame is timed. Figures: the longest gap between two frames from
// the start of the load to the first frame after it, and the time until the
// catalogue is shown; once for a picker being created (returning to
// weighing), once for "查找" on a shown picker. Beside them, the same page
// reads through LocalDatabase, and the statements of those page reads run
// bare through the SQLite driver.
//
// Works in a temporary data folder on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise (e.g. xcb under Xvfb).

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

// The times of the frames the window presents, from whichever thread
// presents them.
class FrameTimes
{
public:
    explicit FrameTimes(QQuickWindow *window)
    {
        m_connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            QMutexLocker lock(&m_mutex);
            m_times.push_back(Clock::now());
        }, Qt::DirectConnection);
    }
    ~FrameTimes() { QObject::disconnect(m_connection); }

    std::vector<Clock::time_point> times() const
    {
        QMutexLocker lock(&m_mutex);
        return m_times;
    }

    bool hasFrameAfter(Clock::time_point t) const
    {
        QMutexLocker lock(&m_mutex);
        return !m_times.empty() && m_times.back() > t;
    }

private:
    mutable QMutex m_mutex;
    std::vector<Clock::time_point> m_times;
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
    const Clock::time_point begin = Clock::now();
    QQuickItem *picker = start();
    if (!picker)
        return result;
    if (!spinUntil([picker] { return !picker->property("_loading").toBool(); }))
        return result;
    const Clock::time_point loaded = Clock::now();
    window->update();
    if (!spinUntil([&] { return frames.hasFrameAfter(loaded); }))
        return result;

    Clock::time_point previous = begin;
    double maxGap = 0;
    for (const Clock::time_point t : frames.times()) {
        maxGap = std::max(maxGap, milliseconds(t - previous));
        previous = t;
        if (t > loaded)
            break;
    }
    result.maxGapMs = maxGap;
    result.shownMs = milliseconds(previous - begin);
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

void destroyLater(QQuickItem *picker)
{
    picker->setParentItem(nullptr);
    picker->deleteLater();
    QCoreApplication::processEvents();
}

// Reports the iteration's figures; keeps the worst gap and the mean load.
void report(benchmark::State &state, const QString &name, const std::vector<LoadFigures> &runs)
{
    if (runs.empty())
        return;
    double worst = 0;
    double shown = 0;
    for (const LoadFigures &run : runs) {
        worst = std::max(worst, run.maxGapMs);
        shown += run.shownMs;
    }
    shown /= double(runs.size());
    state.counters["max_gap_ms"] = worst;
    state.counters["products"] = runs.back().products;
    figures.insert(name + QStringLiteral(" gap"), worst);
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

// The picker made anew, as when the operator returns to weighing.
void BM_PickerCreatedLoad(benchmark::State &state)
{
    std::vector<LoadFigures> runs;
    for (auto _ : state) {
        QQuickItem *picker = nullptr;
        const LoadFigures run = measureLoad([&picker] { return picker = createPicker(); });
        if (picker)
            destroyLater(picker);
        if (!recordRun(state, run, &runs))
            break;
    }
    report(state, QStringLiteral("created"), runs);
}

// "查找" with an empty field on a shown picker: the whole catalogue again.
void BM_PickerSearchLoad(benchmark::State &state)
{
    QQuickItem *picker = createPicker();
    if (!picker || !spinUntil([picker] { return !picker->property("_loading").toBool(); })) {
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
    destroyLater(picker);
    report(state, QStringLiteral("search"), runs);
}

// The picker's page reads, from C++: pages of 200 until one holds fewer.
void BM_PageReadsThroughLocalDatabase(benchmark::State &state)
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        int rows = 0;
        for (int page = 0;; ++page) {
            const int size = database->getProductList(QString(), page, PageSize)
                                     .value(QStringLiteral("Data")).toList().size();
            rows += size;
            if (size < PageSize)
                break;
        }
        const double ms = milliseconds(Clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        state.counters["rows"] = rows;
    }
    if (state.iterations() > 0)
        figures.insert(QStringLiteral("pages"), total / double(state.iterations()));
}

const QString productFilter = QStringLiteral(
        " FROM product p LEFT JOIN category c ON c.id = p.category_id"
        " WHERE (:keyword = '' OR p.name LIKE :pattern OR p.pinyin LIKE :pattern"
        " OR p.code LIKE :pattern OR p.barcode LIKE :pattern OR c.name LIKE :pattern)");
const QString productColumns = QStringLiteral(
        "SELECT p.id AS Id, p.category_id AS CategoryId, COALESCE(c.name, '') AS CategoryName, "
        "p.name AS Name, p.pinyin AS Pinyin, p.code AS Code, p.barcode AS Barcode, "
        "p.img_url AS ImgUrl, p.unit_type AS UnitType, p.unit_price AS UnitPrice, p.tag AS Tag, "
        "p.sort AS Sort, p.created_at AS CreatedAt");

// Steps through the rows of a run query, reading every value; returns the rows.
int readValues(QSqlQuery &query)
{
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
// count and the page by LIMIT and OFFSET, the values read but no row map made.
void BM_PageReadsSqlAlone(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        int rows = 0;
        for (int page = 0;; ++page) {
            QSqlQuery count(connection());
            count.prepare(QStringLiteral("SELECT COUNT(*)") + productFilter);
            count.bindValue(QStringLiteral(":keyword"), QStringLiteral(""));
            count.bindValue(QStringLiteral(":pattern"), QStringLiteral("%%"));
            count.exec();
            count.next();
            benchmark::DoNotOptimize(count.value(0));
            QSqlQuery rowsOfPage(connection());
            rowsOfPage.setForwardOnly(true);
            rowsOfPage.prepare(productColumns + productFilter
                               + QStringLiteral(" ORDER BY p.sort ASC, p.id DESC LIMIT :limit OFFSET :offset"));
            rowsOfPage.bindValue(QStringLiteral(":keyword"), QStringLiteral(""));
            rowsOfPage.bindValue(QStringLiteral(":pattern"), QStringLiteral("%%"));
            rowsOfPage.bindValue(QStringLiteral(":limit"), PageSize);
            rowsOfPage.bindValue(QStringLiteral(":offset"), page * PageSize);
            rowsOfPage.exec();
            const int size = readValues(rowsOfPage);
            rows += size;
            if (size < PageSize)
                break;
        }
        const double ms = milliseconds(Clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        state.counters["rows"] = rows;
    }
    if (state.iterations() > 0)
        figures.insert(QStringLiteral("sql pages"), total / double(state.iterations()));
}

// The whole catalogue in one statement: what no paging can go below.
void BM_WholeCatalogueSqlAlone(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QSqlQuery all(connection());
        all.setForwardOnly(true);
        all.prepare(productColumns + productFilter + QStringLiteral(" ORDER BY p.sort ASC, p.id DESC"));
        all.bindValue(QStringLiteral(":keyword"), QStringLiteral(""));
        all.bindValue(QStringLiteral(":pattern"), QStringLiteral("%%"));
        all.exec();
        state.counters["rows"] = readValues(all);
        const double ms = milliseconds(Clock::now() - start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    if (state.iterations() > 0)
        figures.insert(QStringLiteral("sql whole"), total / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_PickerCreatedLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PickerSearchLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageReadsThroughLocalDatabase)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double sqlPages = figures.value(QStringLiteral("sql pages"));
    std::printf("\nat %d products (gap: the longest between two frames while loading; goal <= 100 ms):\n",
                CatalogueSize);
    for (const char *name : {"created", "search"}) {
        const QString key = QString::fromLatin1(name);
        if (!figures.contains(key + QStringLiteral(" shown")))
            continue;
        const double shown = figures.value(key + QStringLiteral(" shown"));
        std::printf("  %-8s max gap %7.1f ms, shown after %7.1f ms, %.1fx the bare page reads\n", name,
                    figures.value(key + QStringLiteral(" gap")), shown, sqlPages > 0 ? shown / sqlPages : 0.0);
    }
    std::printf("  page reads through LocalDatabase %7.1f ms\n", figures.value(QStringLiteral("pages")));
    std::printf("  bare page reads (count + LIMIT/OFFSET) %7.1f ms\n", sqlPages);
    std::printf("  whole catalogue in one statement %7.1f ms\n", figures.value(QStringLiteral("sql whole")));
    delete window;
    return 0;
}
