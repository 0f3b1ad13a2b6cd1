// The log viewer's "全部" over 100,000 log rows: the query through
// LocalDatabase plus the table's first show (model rebuilt, delegates made,
// one frame rendered), beside the same two statements (count, first 500 rows)
// run by the sqlite3 command-line tool, timed by its own ".timer" so that
// process start-up is not counted. Goal: at most 2x. Then the stock list's
// first show over 10,000 stock rows (it reads 60), beside its two statements
// through sqlite3.
//
// Works in a temporary data folder on the offscreen platform with the
// software renderer, so that a frame can be rendered without a display.

#include "database/localdatabase.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <cstdlib>

namespace {

constexpr int LogRows = 100000;
constexpr int StockRows = 10000;

QSqlDatabase connection()
{
    return QSqlDatabase::database(QStringLiteral("tarvos_local_connection"));
}

// Rows already in the table: a second run on the same file adds none.
int rowCount(const QString &table)
{
    QSqlQuery count(connection());
    count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return count.next() ? count.value(0).toInt() : 0;
}

void fillLog()
{
    // Starting at the existing count keeps the generated values continuous: a table already
    // holding 40,000 rows gets rows 40,000 to 99,999 with the same values a fresh fill would give
    // them.
    int have = rowCount(QStringLiteral("log_entry"));
    // One transaction around all 100,000 inserts, committed after the loop, so SQLite does not
    // commit each row separately.
    connection().transaction();
    QSqlQuery insert(connection());
    insert.prepare(QStringLiteral("INSERT INTO log_entry (name, weight, unit, unit_price, "
                                  "total_amount, type, occurred_at) VALUES (:name, :weight, '斤', "
                                  "12.5, :total, :type, :at)"));
    for (; have < LogRows; ++have) {
        // Spread over about 70 days, a few rows sharing each second.
        const qint64 seconds = qint64(have) * 60;
        const QDateTime at = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(seconds);
        insert.bindValue(QStringLiteral(":name"), QStringLiteral("商品%1").arg(have % 997));
        // The weight cycles from 0.00 to 3.99 in steps of 0.01, and the total is that weight times
        // the fixed unit price 12.5; row 250 gives 2.5 and 31.25.
        insert.bindValue(QStringLiteral(":weight"), (have % 400) / 100.0);
        insert.bindValue(QStringLiteral(":total"), (have % 400) / 100.0 * 12.5);
        // The type follows have % 3, so the three values take turns row by row.
        insert.bindValue(QStringLiteral(":type"),
                         have % 3 == 0 ? QStringLiteral("称重")
                                       : have % 3 == 1 ? QStringLiteral("入库") : QStringLiteral("出库"));
        insert.bindValue(QStringLiteral(":at"), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        insert.exec();
    }
    connection().commit();
}

void fillStock()
{
    // Products are counted rather than inventory rows; each product inserted below gets exactly
    // one inventory row, bound to that product's lastInsertId.
    int have = rowCount(QStringLiteral("product"));
    connection().transaction();
    QSqlQuery product(connection());
    product.prepare(QStringLiteral("INSERT INTO product (category_id, name, pinyin, code, barcode, "
                                   "unit_type, unit_price, sort, created_at) VALUES (NULL, :name, "
                                   "'sp shangpin', :code, '', '斤', 3.5, :sort, '2024-01-01 00:00:00')"));
    QSqlQuery stock(connection());
    stock.prepare(QStringLiteral("INSERT INTO inventory (product_id, quantity, last_movement_type, "
                                 "created_at, updated_at) VALUES (:productId, :quantity, 'IN', "
                                 "'2024-01-01 00:00:00', '2024-01-01 00:00:00')"));
    for (; have < StockRows; ++have) {
        product.bindValue(QStringLiteral(":name"), QStringLiteral("商品%1").arg(have));
        product.bindValue(QStringLiteral(":code"), QStringLiteral("C%1").arg(have));
        // The sort runs from 0 to 6, so the stock list's ORDER BY p.sort ASC, p.id DESC has seven
        // groups to order. The quantity runs from 0 to 12.25 in quarters.
        product.bindValue(QStringLiteral(":sort"), have % 7);
        product.exec();
        stock.bindValue(QStringLiteral(":productId"), product.lastInsertId());
        stock.bindValue(QStringLiteral(":quantity"), (have % 50) / 4.0);
        stock.exec();
    }
    connection().commit();
}

// The page in a window of the station's size.
struct Screen
{
    // The engine owns the loaded window; window and page only point into its object tree.
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;

    // Wraps the given QML inside a station-sized Window. It succeeds only when the document loads
    // and holds an item whose objectName is "page", which each caller sets.
    bool load(const QByteArray &document)
    {
        // The import path is added before loadData, so `import Tarvos` resolves from the
        // resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.loadData("import QtQuick\nimport Tarvos\n"
                        "Window { width: 1280; height: 720; visible: true\n" + document + "\n}");
        if (engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        page = window ? window->findChild<QQuickItem *>(QStringLiteral("page")) : nullptr;
        return page != nullptr;
    }

    // Polish, sync and render of one frame.
    void show()
    {
        // grabWindow renders the frame synchronously and returns it as an image. Touching its bits
        // keeps the render from being optimised away.
        const QImage frame = window->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
};

// Set in main once each screen has loaded. The show benchmarks dereference them, so they must run
// only after that.
Screen *logScreen = nullptr;
Screen *stockScreen = nullptr;

// Seconds the sqlite3 tool reports for the statements, summed.
double sqliteSeconds(const QString &script)
{
    QProcess tool;
    // The tool opens the same database file the application uses, and its script arrives on
    // standard input.
    tool.start(QStringLiteral("sqlite3"), {LocalDatabase::sharedInstance()->databasePath()});
    // .output /dev/null discards the result rows, and .timer on makes the tool print a "Run Time:
    // real" line for every statement.
    tool.write((QStringLiteral(".output /dev/null\n.timer on\n") + script).toUtf8());
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    // Both streams are joined before matching, so the timing lines are found whichever stream
    // carries them.
    const QString report = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    static const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    double seconds = 0;
    auto it = runTime.globalMatch(report);
    int statements = 0;
    while (it.hasNext()) {
        seconds += it.next().captured(1).toDouble();
        ++statements;
    }
    // Two statements reporting 0.004 and 0.012 sum to 0.016. When no timing line matched, the tool
    // is taken to have failed and -1 is returned.
    return statements > 0 ? seconds : -1;
}

// Each iteration: the script's statements as sqlite3 times them itself.
void timeThroughSqlite3(benchmark::State &state, const QString &script)
{
    // Manual time: each iteration records only the seconds the tool measured itself, not its
    // process start-up.
    for (auto _ : state) {
        const double seconds = sqliteSeconds(script);
        if (seconds < 0) {
            state.SkipWithError("sqlite3 reported no run time");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Each iteration calls the page's applyPreset("all") and then renders one frame. The counters are
// read once, after the loop, from the last iteration's model.
void BM_LogsAll_QueryAndFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        QMetaObject::invokeMethod(logScreen->page, "applyPreset", Q_ARG(QVariant, QStringLiteral("all")));
        logScreen->show();
    }
    const QObject *model = logScreen->page->property("logModel").value<QObject *>();
    // -1 when the page exposes no logModel object.
    state.counters["rows"] = model ? model->property("count").toInt() : -1;
    state.counters["total"] = logScreen->page->property("totalCount").toInt();
}

void BM_LogsAll_QueryThroughLocalDatabase(benchmark::State &state)
{
    for (auto _ : state) {
        // The same first page of 500 with empty bounds, without any model or frame.
        const QVariantMap page = LocalDatabase::sharedInstance()->getLogList(QString(), QString(), 0, 500);
        benchmark::DoNotOptimize(page);
    }
}

void BM_LogsAll_QueryThroughSqlite3(benchmark::State &state)
{
    // An empty :startAt or :endAt makes that comparison pass, so with both empty every log row is
    // counted.
    const QString range = QStringLiteral(
            " FROM log_entry WHERE (:startAt = '' OR occurred_at >= :startAt)"
            " AND (:endAt = '' OR occurred_at <= :endAt)");
    // .parameter set binds the named values for the tool. Then come the count and the first 500
    // rows, newest first, with id breaking ties between equal timestamps.
    const QString script =
            QStringLiteral(".parameter set :startAt ''\n.parameter set :endAt ''\n"
                           ".parameter set :limit 500\n.parameter set :offset 0\n"
                           "SELECT COUNT(*)") + range + QStringLiteral(";\n")
            + QStringLiteral("SELECT id AS Id, name AS Name, weight AS Weight, unit AS Unit, "
                             "unit_price AS UnitPrice, total_amount AS TotalAmount, type AS Type, "
                             "occurred_at AS OccurredAt") + range
            + QStringLiteral(" ORDER BY occurred_at DESC, id DESC LIMIT :limit OFFSET :offset;\n");
    timeThroughSqlite3(state, script);
}

void BM_StockList_QueryAndFirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        // An empty keyword loads the unfiltered list. The cards counter gives the model's count
        // after the last iteration.
        QMetaObject::invokeMethod(stockScreen->page, "loadInventory", Q_ARG(QVariant, QString()));
        stockScreen->show();
    }
    const QObject *model = stockScreen->page->property("inventoryModel").value<QObject *>();
    state.counters["cards"] = model ? model->property("count").toInt() : -1;
}

void BM_StockList_QueryThroughLocalDatabase(benchmark::State &state)
{
    for (auto _ : state) {
        // Page 0 of 60 rows, matching the 60 the stock list reads.
        const QVariantMap page = LocalDatabase::sharedInstance()->getInventoryList(QString(), 0, 60);
        benchmark::DoNotOptimize(page);
    }
}

void BM_StockList_QueryThroughSqlite3(benchmark::State &state)
{
    // With :keyword empty the first clause already passes for every row. The '%%' pattern would
    // match any non-null text through LIKE as well.
    const QString filter = QStringLiteral(
            " FROM inventory i JOIN product p ON p.id = i.product_id"
            " WHERE (:keyword = '' OR p.name LIKE :pattern OR p.pinyin LIKE :pattern"
            " OR p.code LIKE :pattern OR p.barcode LIKE :pattern)");
    const QString script =
            QStringLiteral(".parameter set :keyword ''\n.parameter set :pattern '%%'\n"
                           ".parameter set :limit 60\n.parameter set :offset 0\n"
                           "SELECT COUNT(*)") + filter + QStringLiteral(";\n")
            + QStringLiteral("SELECT i.id AS Id, i.product_id AS ProductId, p.name AS ProductName, "
                             "p.unit_type AS UnitType, p.unit_price AS UnitPrice, p.code AS Code, "
                             "p.img_url AS ImgUrl, i.quantity AS Quantity, "
                             "i.last_movement_type AS LastMovementType, "
                             "i.created_at AS CreatedAt, i.updated_at AS UpdatedAt") + filter
            + QStringLiteral(" ORDER BY p.sort ASC, p.id DESC LIMIT :limit OFFSET :offset;\n");
    timeThroughSqlite3(state, script);
}

// The show and LocalDatabase benchmarks keep the library's iteration count and wall time. The
// sqlite3 ones fix 30 iterations with manual time, which adds the "/iterations:30/manual_time"
// suffix that the ratio lookups in main spell out.
BENCHMARK(BM_LogsAll_QueryAndFirstShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogsAll_QueryThroughLocalDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogsAll_QueryThroughSqlite3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_StockList_QueryAndFirstShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockList_QueryThroughLocalDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockList_QueryThroughSqlite3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// Keeps the times of the runs so that the ratios to sqlite3 can be printed
// after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // OO_Tabular prints the user counters as table columns.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Keyed by the full benchmark name. GetAdjustedRealTime gives the time per iteration in
        // the benchmark's unit, which is milliseconds for every benchmark here.
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints nothing when either name is absent, for example when a filter skipped it, or when the
    // tool's time is zero. 6.0 ms against 3.0 ms prints a ratio of 2.00.
    void printRatio(const char *what, const std::string &ours, const std::string &tool) const
    {
        const auto a = times.find(ours);
        const auto b = times.find(tool);
        if (a != times.end() && b != times.end() && b->second > 0)
            std::printf("  %-44s %8.2f ms vs %8.2f ms  ratio %.2f (goal <= 2)\n", what, a->second,
                        b->second, a->second / b->second);
    }

    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    // The data and config variables are set before the application object exists, so paths derived
    // from them point into the temporary folder. That folder is removed when main returns.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The software renderer lets grabWindow produce frames on the offscreen platform with no GPU.
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);

    // The tables must exist before the fills run, and the fills do not check their own inserts.
    if (!LocalDatabase::sharedInstance()->initialize()) {
        std::fprintf(stderr, "database: %s\n", qPrintable(LocalDatabase::sharedInstance()->lastError()));
        return 1;
    }
    fillLog();
    fillStock();
    // Everything into the main file, so that the sqlite3 tool does not start
    // each run by reading a large write-ahead log.
    QSqlQuery(connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

    Screen logs;
    if (!logs.load("Logs { objectName: \"page\"; anchors.fill: parent }")) {
        std::fputs("the log viewer did not load\n", stderr);
        return 1;
    }
    logScreen = &logs;
    // Each screen is rendered once before timing, so no timed frame is the window's first.
    logs.show();

    Screen stock;
    if (!stock.load("InventoryList { objectName: \"page\"; x: 440; width: 820; height: 700 }")) {
        std::fputs("the stock list did not load\n", stderr);
        return 1;
    }
    stockScreen = &stock;
    stock.show();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after the result table and before Shutdown, from the times the reporter kept.
    std::printf("\nbeside the same statements through sqlite3:\n");
    reporter.printRatio("全部 over 100,000 log rows, query + first show", "BM_LogsAll_QueryAndFirstShow",
                        "BM_LogsAll_QueryThroughSqlite3/iterations:30/manual_time");
    reporter.printRatio("stock list over 10,000 rows, query + first show", "BM_StockList_QueryAndFirstShow",
                        "BM_StockList_QueryThroughSqlite3/iterations:30/manual_time");
    benchmark::Shutdown();
    return 0;
}
