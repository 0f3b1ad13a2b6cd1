#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace DatabaseTestSupport;

// The slots run in declaration order: the failures come first, while no
// LocalDatabase of this process has opened the file yet.
class LocalDatabaseOpenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileWhereDataFolderShouldBe_reportsFolderErrorAndStaysClosed();
    void unopenableFile_reportsErrorThenOpensOnceFreed();
    void firstRun_createsSchemaThatSqlite3Reads();
    void connection_usesForeignKeysWalAndFullSync();
    void secondInitialize_returnsTrueWithoutSignals();
    void cleanOpen_signalsPathThenErrorThenReady();
    void existingFile_keepsRowsAndRewritesVersion();
    void fileWithoutListOrderIndex_getsItOnOpen();
    void uniqueIndexes_allowManyEmptyCodesButOneOfEach();
};

void LocalDatabaseOpenTest::initTestCase()
{
    useApplicationIdentity();
}

void LocalDatabaseOpenTest::fileWhereDataFolderShouldBe_reportsFolderErrorAndStaysClosed()
{
    // A plain file is placed where the data folder should be, so creating the folder must fail.
    const QString base = dataFolder();
    QVERIFY(QDir().mkpath(QFileInfo(base).absolutePath()));
    QVERIFY(!makeFile(base, 10).isEmpty());

    // A separate instance with a null parent is used, which leaves the shared instance unopened
    // for the slots that follow.
    LocalDatabase database(nullptr);
    QVERIFY(!database.initialize());
    const QString reason = QStringLiteral("无法创建本地数据库目录: %1").arg(base);
    QCOMPARE(database.lastError(), reason);
    QVERIFY(!database.ready());
    // The path stays empty because opening stopped at the folder step, before a file path was
    // chosen.
    QVERIFY(database.databasePath().isEmpty());

    // Every operation retries the open and fails with the same reason...
    QVERIFY(!database.createCategory(QStringLiteral("水果")));
    QCOMPARE(database.lastError(), reason);
    // List getters do not report failure by return value; they give Total 0 and empty Data, or an
    // empty list.
    const QVariantMap page = database.getProductList();
    QCOMPARE(page.value(QStringLiteral("Total")).toInt(), 0);
    QVERIFY(page.value(QStringLiteral("Data")).toList().isEmpty());
    QVERIFY(database.getCategoryList().isEmpty());
    QVERIFY(!database.addInventory(1, 1));
    QCOMPARE(database.lastError(), reason);
    // ...but argument checks come first and need no database.
    QVERIFY(!database.createCategory(QStringLiteral("  ")));
    QCOMPARE(database.lastError(), QStringLiteral("分类名称不能为空"));
    QVERIFY(!database.subInventory(0, 1));
    QCOMPARE(database.lastError(), QStringLiteral("无效的商品 ID"));

    // Removing the file lets later slots create the real data folder.
    QVERIFY(QFile::remove(base));
}

void LocalDatabaseOpenTest::unopenableFile_reportsErrorThenOpensOnceFreed()
{
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("db/tarvos.sqlite3"));
    // A folder at the file's path lets the data folder be created, so the path is set, but SQLite
    // cannot open a folder as a database.
    QVERIFY(QDir().mkpath(path)); // a folder where the file should be

    LocalDatabase database(nullptr);
    QVERIFY(!database.initialize());
    QCOMPARE(database.databasePath(), path);
    QVERIFY(!database.ready());
    QVERIFY2(database.lastError().startsWith(QStringLiteral("打开 SQLite 数据库失败: ")),
             qPrintable(database.lastError()));

    QVERIFY(QDir(path).removeRecursively());
    // Once the folder is gone, a new initialize opens the file; exactly one lastErrorChanged
    // signal is emitted, the one that clears the earlier error.
    QSignalSpy errorChanged(&database, &LocalDatabase::lastErrorChanged);
    QVERIFY(database.initialize());
    QVERIFY(database.ready());
    QCOMPARE(errorChanged.count(), 1);
    QVERIFY(database.lastError().isEmpty());
    QVERIFY(QFile::exists(path));
}

void LocalDatabaseOpenTest::firstRun_createsSchemaThatSqlite3Reads()
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    QVERIFY(database->initialize());
    const QString path = database->databasePath();
    QCOMPARE(path, QDir(dataFolder()).filePath(QStringLiteral("db/tarvos.sqlite3")));

    // user_version 1, WAL journaling and a clean integrity check must all be visible to the
    // sqlite3 helper, which reads the file from outside this process.
    QCOMPARE(sqlite3(path, QStringLiteral("PRAGMA user_version;")), QStringLiteral("1"));
    QCOMPARE(sqlite3(path, QStringLiteral("PRAGMA journal_mode;")), QStringLiteral("wal"));
    QCOMPARE(sqlite3(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    const QString objects = sqlite3(
            path, QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name FROM sqlite_master "
                                 "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name;"));
    // Ordered by type and then name, so every index comes before every table; objects whose names
    // start with sqlite_ are left out.
    QCOMPARE(objects.split(QLatin1Char('\n')),
             QStringList({
                     QStringLiteral("index idx_category_name category"),
                     QStringLiteral("index idx_inventory_product_id inventory"),
                     QStringLiteral("index idx_log_entry_occurred_at log_entry"),
                     QStringLiteral("index idx_log_entry_type log_entry"),
                     QStringLiteral("index idx_product_barcode product"),
                     QStringLiteral("index idx_product_category_id product"),
                     QStringLiteral("index idx_product_code product"),
                     QStringLiteral("index idx_product_name product"),
                     QStringLiteral("index idx_product_pinyin product"),
                     QStringLiteral("index idx_product_sort_id product"),
                     QStringLiteral("table category category"),
                     QStringLiteral("table inventory inventory"),
                     QStringLiteral("table log_entry log_entry"),
                     QStringLiteral("table product product"),
             }));
    const QString columns = sqlite3(
            path, QStringLiteral("SELECT m.name || '.' || p.name || ' ' || p.type || ' ' || p.\"notnull\" "
                                 "FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                                 "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
                                 "ORDER BY m.name, p.cid;"));
    // Each entry is table.column, the declared type, and 1 when NOT NULL; product.category_id is
    // the only nullable column besides the id columns.
    QCOMPARE(columns.split(QLatin1Char('\n')),
             QStringList({
                     QStringLiteral("category.id INTEGER 0"), QStringLiteral("category.name TEXT 1"),
                     QStringLiteral("category.sort INTEGER 1"), QStringLiteral("category.created_at TEXT 1"),
                     QStringLiteral("inventory.id INTEGER 0"), QStringLiteral("inventory.product_id INTEGER 1"),
                     QStringLiteral("inventory.quantity NUMERIC 1"),
                     QStringLiteral("inventory.last_movement_type TEXT 1"),
                     QStringLiteral("inventory.created_at TEXT 1"), QStringLiteral("inventory.updated_at TEXT 1"),
                     QStringLiteral("log_entry.id INTEGER 0"), QStringLiteral("log_entry.name TEXT 1"),
                     QStringLiteral("log_entry.weight NUMERIC 1"), QStringLiteral("log_entry.unit TEXT 1"),
                     QStringLiteral("log_entry.unit_price NUMERIC 1"),
                     QStringLiteral("log_entry.total_amount NUMERIC 1"), QStringLiteral("log_entry.type TEXT 1"),
                     QStringLiteral("log_entry.occurred_at TEXT 1"),
                     QStringLiteral("product.id INTEGER 0"), QStringLiteral("product.category_id INTEGER 0"),
                     QStringLiteral("product.name TEXT 1"), QStringLiteral("product.pinyin TEXT 1"),
                     QStringLiteral("product.code TEXT 1"), QStringLiteral("product.barcode TEXT 1"),
                     QStringLiteral("product.img_url TEXT 1"), QStringLiteral("product.unit_type TEXT 1"),
                     QStringLiteral("product.unit_price NUMERIC 1"), QStringLiteral("product.tag TEXT 1"),
                     QStringLiteral("product.sort INTEGER 1"), QStringLiteral("product.created_at TEXT 1"),
             }));
    // Deleting a category sets the products' category to NULL, and deleting a product removes its
    // stock row.
    QCOMPARE(sqlite3(path, QStringLiteral("SELECT \"table\" || ' ' || on_delete FROM "
                                          "pragma_foreign_key_list('product') UNION ALL "
                                          "SELECT \"table\" || ' ' || on_delete FROM "
                                          "pragma_foreign_key_list('inventory');")),
             QStringLiteral("category SET NULL\nproduct CASCADE"));
}

void LocalDatabaseOpenTest::connection_usesForeignKeysWalAndFullSync()
{
    QVERIFY(LocalDatabase::sharedInstance()->initialize());
    // foreign_keys reads 1 only on a connection that enabled it, so this checks the program's own
    // connection rather than the file.
    QCOMPARE(scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
}

void LocalDatabaseOpenTest::secondInitialize_returnsTrueWithoutSignals()
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    // The first call may open the file; only the second call, made while the database is already
    // open, is watched.
    QVERIFY(database->initialize());
    QSignalSpy ready(database, &LocalDatabase::readyChanged);
    QSignalSpy path(database, &LocalDatabase::databasePathChanged);
    QSignalSpy error(database, &LocalDatabase::lastErrorChanged);
    QVERIFY(database->initialize());
    QCOMPARE(ready.count() + path.count() + error.count(), 0);
}

void LocalDatabaseOpenTest::cleanOpen_signalsPathThenErrorThenReady()
{
    LocalDatabase database(nullptr);
    // The refused deleteCategory leaves error text behind, so the open has something to clear and
    // lastErrorChanged must fire between the path and ready signals.
    QVERIFY(!database.deleteCategory(0)); // leaves a text in lastError
    QStringList order;
    connect(&database, &LocalDatabase::databasePathChanged, this, [&] { order << "path"; });
    connect(&database, &LocalDatabase::lastErrorChanged, this, [&] { order << "error"; });
    connect(&database, &LocalDatabase::readyChanged, this, [&] { order << "ready"; });
    QVERIFY(database.initialize());
    QCOMPARE(order, QStringList({"path", "error", "ready"}));
}

void LocalDatabaseOpenTest::existingFile_keepsRowsAndRewritesVersion()
{
    LocalDatabase *shared = LocalDatabase::sharedInstance();
    QVERIFY(shared->initialize());
    clearTables();
    QVERIFY(shared->createCategory(QStringLiteral("蔬菜")));
    const QStringList before = snapshot();
    // Setting user_version to 0 from outside makes the file look like an earlier schema version;
    // reopening must set it back to 1 without losing the category.
    QCOMPARE(sqlite3(shared->databasePath(), QStringLiteral("PRAGMA user_version = 0; PRAGMA user_version;")),
             QStringLiteral("0"));

    LocalDatabase reopened(nullptr);
    QVERIFY(reopened.initialize());
    QCOMPARE(snapshot(), before);
    QCOMPARE(sqlite3(shared->databasePath(), QStringLiteral("PRAGMA user_version;")), QStringLiteral("1"));
}

// A file of the current version written before the list order had its index.
void LocalDatabaseOpenTest::fileWithoutListOrderIndex_getsItOnOpen()
{
    LocalDatabase *shared = LocalDatabase::sharedInstance();
    QVERIFY(shared->initialize());
    clearTables();
    QVERIFY(shared->createProduct(QStringLiteral("甲"), 0, QStringLiteral("斤"), 1));
    const QStringList before = snapshot();
    // Counts the list-order index by name in sqlite_master; the drop below leaves 0 while the file
    // still reports version 1.
    const QString indexCount = QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_product_sort_id';");
    QCOMPARE(sqlite3(shared->databasePath(), QStringLiteral("DROP INDEX idx_product_sort_id;") + indexCount),
             QStringLiteral("0"));
    QCOMPARE(sqlite3(shared->databasePath(), QStringLiteral("PRAGMA user_version;")), QStringLiteral("1"));

    LocalDatabase reopened(nullptr);
    QVERIFY(reopened.initialize());
    // A new instance opening the file must recreate the index, keep every row and leave the file
    // intact.
    QCOMPARE(sqlite3(shared->databasePath(), indexCount), QStringLiteral("1"));
    QCOMPARE(snapshot(), before);
    QCOMPARE(sqlite3(shared->databasePath(), QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
}

void LocalDatabaseOpenTest::uniqueIndexes_allowManyEmptyCodesButOneOfEach()
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    QVERIFY(database->initialize());
    clearTables();
    // Two products without a code must both be accepted, while a second product with the code C1
    // is refused, leaving 3 rows.
    QVERIFY(database->createProduct(QStringLiteral("甲"), 0, QStringLiteral("斤"), 1));
    QVERIFY(database->createProduct(QStringLiteral("乙"), 0, QStringLiteral("斤"), 1));
    QVERIFY(database->createProduct(QStringLiteral("丙"), 0, QStringLiteral("斤"), 1, QStringLiteral("C1")));
    QVERIFY(!database->createProduct(QStringLiteral("丁"), 0, QStringLiteral("斤"), 1, QStringLiteral("C1")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM product")).toInt(), 3);
}

QTEST_GUILESS_MAIN(LocalDatabaseOpenTest)
#include "tst_localdatabase_open.moc"
