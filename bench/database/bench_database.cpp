// First page of a keyword search through LocalDatabase::getProductList beside
// the same two statements run directly through the SQLite driver, at 1,000,
// 10,000 and 100,000 products; then stock movements per second with their log
// rows. Works in a temporary data folder.
#include "database/localdatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Every tenth product gets the pinyin "pg pingguo ping guo", which contains this keyword. At 1,000
// products that makes 100 matching rows, so the first page of 60 is full.
const QString keyword = QStringLiteral("ping");

QSqlDatabase connection()
{
    // Both the service and the direct SQL use the connection that LocalDatabase opened under this
    // name, so they read the same file. Nothing here opens or closes it.
    return QSqlDatabase::database(QStringLiteral("tarvos_local_connection"));
}

// Grows the catalogue to count products; one in ten carries the keyword.
void fillProducts(int count)
{
    // Counts the rows already there and inserts only the difference. Going from 1,000 to 10,000
    // adds 9,000 rows numbered on from 1,000, so names, codes and barcodes stay unique across
    // sizes.
    QSqlQuery current(connection());
    current.exec(QStringLiteral("SELECT COUNT(*) FROM product"));
    current.next();
    int have = current.value(0).toInt();
    current.finish();
    // One transaction around the whole batch, so the rows are committed together rather than one
    // commit per insert.
    connection().transaction();
    QSqlQuery insert(connection());
    insert.prepare(QStringLiteral("INSERT INTO product (category_id, name, pinyin, code, barcode, "
                                  "unit_type, unit_price, sort, created_at) VALUES (NULL, :name, "
                                  ":pinyin, :code, :barcode, '斤', 3.5, :sort, '2024-01-01 00:00:00')"));
    for (; have < count; ++have) {
        insert.bindValue(QStringLiteral(":name"), QStringLiteral("商品%1").arg(have));
        insert.bindValue(QStringLiteral(":pinyin"),
                         have % 10 == 0 ? QStringLiteral("pg pingguo ping guo") : QStringLiteral("sp shangpin"));
        insert.bindValue(QStringLiteral(":code"), QStringLiteral("C%1").arg(have));
        // The barcode is "69" plus the index zero-padded to 11 digits, 13 characters in all. Index
        // 42 gives 6900000000042.
        insert.bindValue(QStringLiteral(":barcode"), QStringLiteral("69%1").arg(have, 11, 10, QLatin1Char('0')));
        // Sort cycles through 0 to 6, so the page's ORDER BY p.sort ASC, p.id DESC has many ties
        // that are broken by id.
        insert.bindValue(QStringLiteral(":sort"), have % 7);
        insert.exec();
    }
    connection().commit();
}

void BM_SearchFirstPage_Service(benchmark::State &state)
{
    // The table is filled before the timed loop, so only the search is measured.
    fillProducts(int(state.range(0)));
    LocalDatabase &db = *LocalDatabase::sharedInstance();
    for (auto _ : state) {
        const QVariantMap page = db.getProductList(keyword, 0, 60);
        benchmark::DoNotOptimize(page);
    }
}

void BM_SearchFirstPage_DirectSql(benchmark::State &state)
{
    fillProducts(int(state.range(0)));
    // The shared tail of the count and page statements. With a non-empty keyword the ":keyword =
    // ''" branch is false, and each row is tested by LIKE on five columns, including the category
    // name reached through the LEFT JOIN.
    const QString filter = QStringLiteral(
            " FROM product p LEFT JOIN category c ON c.id = p.category_id"
            " WHERE (:keyword = '' OR p.name LIKE :pattern OR p.pinyin LIKE :pattern"
            " OR p.code LIKE :pattern OR p.barcode LIKE :pattern OR c.name LIKE :pattern)");
    const QString pageSql =
            QStringLiteral("SELECT p.id AS Id, p.category_id AS CategoryId, COALESCE(c.name, '') AS "
                           "CategoryName, p.name AS Name, p.pinyin AS Pinyin, p.code AS Code, "
                           "p.barcode AS Barcode, p.img_url AS ImgUrl, p.unit_type AS UnitType, "
                           "p.unit_price AS UnitPrice, p.tag AS Tag, p.sort AS Sort, "
                           "p.created_at AS CreatedAt")
            + filter + QStringLiteral(" ORDER BY p.sort ASC, p.id DESC LIMIT :limit OFFSET :offset");
    // "%ping%" matches the keyword anywhere in the text.
    const QString pattern = QStringLiteral("%") + keyword + QStringLiteral("%");
    // Both statements are prepared and bound again in every iteration, and every column of every
    // row is read. The loop therefore pays for building a whole page, not just for stepping the
    // cursor.
    for (auto _ : state) {
        QSqlQuery count(connection());
        count.prepare(QStringLiteral("SELECT COUNT(*)") + filter);
        count.bindValue(QStringLiteral(":keyword"), keyword);
        count.bindValue(QStringLiteral(":pattern"), pattern);
        count.exec();
        count.next();
        benchmark::DoNotOptimize(count.value(0));

        QSqlQuery page(connection());
        page.setForwardOnly(true);
        page.prepare(pageSql);
        page.bindValue(QStringLiteral(":keyword"), keyword);
        page.bindValue(QStringLiteral(":pattern"), pattern);
        page.bindValue(QStringLiteral(":limit"), 60);
        page.bindValue(QStringLiteral(":offset"), qint64(0));
        page.exec();
        while (page.next()) {
            const QSqlRecord record = page.record();
            for (int i = 0; i < record.count(); ++i)
                benchmark::DoNotOptimize(record.value(i));
        }
    }
}

int stockedProduct()
{
    LocalDatabase &db = *LocalDatabase::sharedInstance();
    // The static lambda runs once per process, so every movement benchmark shares one product. Its
    // id is read as MAX(id) right after createProduct.
    static const int id = [&db] {
        db.createProduct(QStringLiteral("散装大米"), 0, QStringLiteral("斤"), 2.5);
        QSqlQuery q(connection());
        q.exec(QStringLiteral("SELECT MAX(id) FROM product"));
        q.next();
        const int productId = q.value(0).toInt();
        db.createInventory(productId, 1000);
        return productId;
    }();
    return id;
}

void runMovements(benchmark::State &state)
{
    LocalDatabase &db = *LocalDatabase::sharedInstance();
    const int productId = stockedProduct();
    // Alternates adding and taking 0.5, so each pair of iterations nets zero change in stock.
    bool in = true;
    for (auto _ : state) {
        if (!(in ? db.addInventory(productId, 0.5) : db.subInventory(productId, 0.5)))
            state.SkipWithError(qPrintable(db.lastError()));
        in = !in;
    }
    // One movement per iteration, so the report shows movements per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_StockMovement_SyncFull(benchmark::State &state)
{
    // Set on the shared connection before the loop, so every movement of this run commits at that
    // level.
    QSqlQuery(connection()).exec(QStringLiteral("PRAGMA synchronous = FULL"));
    runMovements(state);
}

// For comparison only: the program keeps FULL.
void BM_StockMovement_SyncNormal(benchmark::State &state)
{
    QSqlQuery(connection()).exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    runMovements(state);
    // Restores FULL so that whatever runs after this benchmark sees the program's setting.
    QSqlQuery(connection()).exec(QStringLiteral("PRAGMA synchronous = FULL"));
}

// The catalogue only grows, so each size is measured both ways before the
// next size is filled in.
void registerBenchmarks()
{
    for (int products : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("BM_SearchFirstPage_Service", BM_SearchFirstPage_Service)
                ->Arg(products)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SearchFirstPage_DirectSql", BM_SearchFirstPage_DirectSql)
                ->Arg(products)->Unit(benchmark::kMillisecond);
    }
    // A minimum time of 2 s gives these short movements enough iterations for a steady rate.
    benchmark::RegisterBenchmark("BM_StockMovement_SyncFull", BM_StockMovement_SyncFull)
            ->Unit(benchmark::kMicrosecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_StockMovement_SyncNormal", BM_StockMovement_SyncNormal)
            ->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}

// Keeps the per-iteration times so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Stores the real time in the benchmark's own unit (milliseconds for the searches), keyed
        // by the full name such as "BM_SearchFirstPage_Service/1000". A later run with the same
        // name overwrites the earlier one.
        for (const Run &run : runs)
            times[QString::fromStdString(run.benchmark_name())] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    QMap<QString, double> times;
};

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir dataHome;
    // Set before the application and the database exist, so the database file is created inside
    // the temporary folder and removed with it.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
    // If initialisation fails, the program exits with 1 before any benchmark is registered.
    if (!LocalDatabase::sharedInstance()->initialize()) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(LocalDatabase::sharedInstance()->lastError()));
        return 1;
    }
    std::printf("database file: %s\n", qPrintable(LocalDatabase::sharedInstance()->databasePath()));

    // Registered before Initialize, so command-line flags such as a filter apply to these
    // benchmarks too.
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nservice / direct SQL, first page of keyword \"%s\":\n", qPrintable(keyword));
    for (int products : {1000, 10000, 100000}) {
        const double service = reporter.times.value(QStringLiteral("BM_SearchFirstPage_Service/%1").arg(products));
        const double direct = reporter.times.value(QStringLiteral("BM_SearchFirstPage_DirectSql/%1").arg(products));
        // QMap::value returns 0 for a name that never ran, such as one excluded by a filter. Such
        // sizes are skipped instead of being printed as a division by zero.
        if (service > 0 && direct > 0)
            std::printf("  %6d products: %8.3f ms vs %8.3f ms  ratio %.3f\n", products, service, direct,
                        service / direct);
    }
    benchmark::Shutdown();
    return 0;
}
