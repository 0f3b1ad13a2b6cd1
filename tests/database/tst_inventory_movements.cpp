/*
 * Tests how LocalDatabase books stock for one product and keeps the inventory row and the log
 * lines in step. Before each test, init empties the tables and creates a single product, so
 * stockRow and logRows only ever see that product's data. The tests book movements through the
 * shared instance and then read back quantity, last movement type, timestamps and log values. For
 * refused or failing operations, the database snapshot taken before the call must equal the one
 * taken after. Temporary triggers and a deferred foreign-key check are used to make a single
 * write, or the final commit, fail inside a movement.
 */
#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace DatabaseTestSupport;

class InventoryMovementsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void createInventory_makesRowOnceThenAddsWithoutLog();
    void createInventory_negativeForNewRowStartsAtZero();
    void stockIn_addsAndLogsProductValuesAtTheSameTime();
    void movements_keepStockEqualToLoggedSum_data();
    void movements_keepStockEqualToLoggedSum();
    void stockOut_ofExactStockLeavesZeroAndOneMoreIsRefused();
    void decimalAmounts_settleWithoutBinaryNoise_data();
    void decimalAmounts_settleWithoutBinaryNoise();
    void stockOverflowingToInfinity_isRefused();
    void refusedWrite_rollsBackTheWholeMovement_data();
    void refusedWrite_rollsBackTheWholeMovement();
    void failedCommit_isRolledBackAndLaterMovementsCommit();

private:
    // Every test uses the shared instance, whose connection initTestCase opens once.
    LocalDatabase &db() { return *LocalDatabase::sharedInstance(); }
    // Takes the first row of the inventory list, or an empty map when there is none; with only one
    // product this is that product's stock row.
    QVariantMap stockRow() const;
    // The log list with default arguments comes newest first, so first() is the latest line.
    QVariantList logRows() const;
    // Set by init to MAX(id) of the product table, which is the id of the product just created.
    int m_productId = 0;
};

void InventoryMovementsTest::initTestCase()
{
    useApplicationIdentity();
    QVERIFY(db().initialize());
}

void InventoryMovementsTest::init()
{
    clearTables();
    // The unit 斤 and unit price 10 given here are the values that stock-in log lines copy, for
    // example 2.5 at 10 gives a total of 25.
    QVERIFY(db().createProduct(QStringLiteral("大米"), 0, QStringLiteral("斤"), 10));
    m_productId = scalar(QStringLiteral("SELECT MAX(id) FROM product")).toInt();
}

QVariantMap InventoryMovementsTest::stockRow() const
{
    const QVariantList rows = LocalDatabase::sharedInstance()->getInventoryList().value(QStringLiteral("Data")).toList();
    return rows.isEmpty() ? QVariantMap() : rows.first().toMap();
}

QVariantList InventoryMovementsTest::logRows() const
{
    return LocalDatabase::sharedInstance()->getLogList().value(QStringLiteral("Data")).toList();
}

// A first createInventory inserts a zero row marked CREATE; a second call on the existing row adds
// its amount (1 booked in, plus 5, makes 6), sets CREATE again, keeps CreatedAt and writes no log
// line.
void InventoryMovementsTest::createInventory_makesRowOnceThenAddsWithoutLog()
{
    QVERIFY(db().createInventory(m_productId));
    QVariantMap row = stockRow();
    QCOMPARE(row.value(QStringLiteral("Quantity")).toDouble(), 0.0);
    QCOMPARE(row.value(QStringLiteral("LastMovementType")).toString(), QStringLiteral("CREATE"));
    QCOMPARE(row.value(QStringLiteral("CreatedAt")), row.value(QStringLiteral("UpdatedAt")));
    const QVariant createdAt = row.value(QStringLiteral("CreatedAt"));

    QVERIFY(db().addInventory(m_productId, 1));
    QVERIFY(db().createInventory(m_productId, 5));
    row = stockRow();
    QCOMPARE(row.value(QStringLiteral("Quantity")).toDouble(), 6.0);
    QCOMPARE(row.value(QStringLiteral("LastMovementType")).toString(), QStringLiteral("CREATE"));
    QCOMPARE(row.value(QStringLiteral("CreatedAt")), createdAt);
    QCOMPARE(logRows().size(), 1); // only the stock-in
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM inventory")).toInt(), 1);
}

// For a new row a negative starting amount becomes 0, and nothing is logged.
void InventoryMovementsTest::createInventory_negativeForNewRowStartsAtZero()
{
    QVERIFY(db().createInventory(m_productId, -4));
    QCOMPARE(stockRow().value(QStringLiteral("Quantity")).toDouble(), 0.0);
    QVERIFY(logRows().isEmpty());
}

void InventoryMovementsTest::stockIn_addsAndLogsProductValuesAtTheSameTime()
{
    QVERIFY(db().createInventory(m_productId));
    QVERIFY(db().addInventory(m_productId, 2.5));
    // A successful movement must leave lastError empty.
    QVERIFY(db().lastError().isEmpty());

    const QVariantMap row = stockRow();
    QCOMPARE(row.value(QStringLiteral("Quantity")).toDouble(), 2.5);
    QCOMPARE(row.value(QStringLiteral("LastMovementType")).toString(), QStringLiteral("IN"));
    const QVariantList log = logRows();
    QCOMPARE(log.size(), 1);
    const QVariantMap line = log.first().toMap();
    QCOMPARE(line.value(QStringLiteral("Name")).toString(), QStringLiteral("大米"));
    QCOMPARE(line.value(QStringLiteral("Weight")).toDouble(), 2.5);
    QCOMPARE(line.value(QStringLiteral("Unit")).toString(), QStringLiteral("斤"));
    QCOMPARE(line.value(QStringLiteral("UnitPrice")).toDouble(), 10.0);
    QCOMPARE(line.value(QStringLiteral("TotalAmount")).toDouble(), 25.0);
    QCOMPARE(line.value(QStringLiteral("Type")).toString(), QStringLiteral("入库"));
    // The log line's time equals the row's UpdatedAt, so both writes of one movement use the same
    // timestamp.
    QCOMPARE(line.value(QStringLiteral("OccurredAt")), row.value(QStringLiteral("UpdatedAt")));
}

void InventoryMovementsTest::movements_keepStockEqualToLoggedSum_data()
{
    QTest::addColumn<QList<double>>("moves"); // positive books in, negative books out
    QTest::addColumn<double>("finalStock");
    QTest::addColumn<QString>("lastMovement");
    QTest::newRow("in only") << QList<double>{1.5, 2.25} << 3.75 << QStringLiteral("IN");
    QTest::newRow("in then out") << QList<double>{5, -1.25, -0.75} << 3.0 << QStringLiteral("OUT");
    QTest::newRow("down to zero and up") << QList<double>{2, -2, 0.5} << 0.5 << QStringLiteral("IN");
    // 0 is booked as a stock-in and -0.0 as a stock-out, so this row logs two lines and ends with
    // OUT.
    QTest::newRow("zero amounts are booked") << QList<double>{0, -0.0} << 0.0 << QStringLiteral("OUT");
}

void InventoryMovementsTest::movements_keepStockEqualToLoggedSum()
{
    QFETCH(QList<double>, moves);
    QFETCH(double, finalStock);
    QFETCH(QString, lastMovement);
    QVERIFY(db().createInventory(m_productId));
    for (double move : moves) {
        // signbit separates -0.0 from 0, which compare equal, so the zero row books one movement
        // in each direction.
        const bool in = move > 0 || (move == 0 && !std::signbit(move));
        QVERIFY2(in ? db().addInventory(m_productId, move) : db().subInventory(m_productId, -move),
                 qPrintable(db().lastError()));
    }
    QCOMPARE(stockRow().value(QStringLiteral("Quantity")).toDouble(), finalStock);
    QCOMPARE(stockRow().value(QStringLiteral("LastMovementType")).toString(), lastMovement);
    // Each move writes exactly one log line, and the logged in-minus-out total must match the
    // stored stock.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM log_entry")).toInt(), moves.size());
    QCOMPARE(scalar(QStringLiteral("SELECT TOTAL(CASE type WHEN '入库' THEN weight ELSE -weight END) "
                                   "FROM log_entry")).toDouble(),
             finalStock);
    // Log weights are stored as non-negative amounts, with the direction carried by the type, and
    // each total is exactly weight times unit price.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM log_entry WHERE weight < 0 "
                                   "OR total_amount <> weight * unit_price")).toInt(), 0);
}

void InventoryMovementsTest::stockOut_ofExactStockLeavesZeroAndOneMoreIsRefused()
{
    // Stock of 3 minus 3 must reach exactly 0; one more unit is then refused with the shortage
    // message and leaves the snapshot unchanged.
    QVERIFY(db().createInventory(m_productId, 3));
    QVERIFY(db().subInventory(m_productId, 3));
    QCOMPARE(stockRow().value(QStringLiteral("Quantity")).toDouble(), 0.0);
    QCOMPARE(logRows().first().toMap().value(QStringLiteral("Type")).toString(), QStringLiteral("出库"));

    const QStringList before = snapshot();
    QVERIFY(!db().subInventory(m_productId, 1));
    QCOMPARE(db().lastError(), QStringLiteral("库存不足，无法完成出库"));
    QCOMPARE(snapshot(), before);
}

void InventoryMovementsTest::decimalAmounts_settleWithoutBinaryNoise_data()
{
    QTest::addColumn<QList<double>>("moves"); // positive books in, negative books out
    QTest::addColumn<double>("finalStock");
    // In binary, 0.3 - 0.1 - 0.2 is slightly below zero and 0.1 + 0.2 - 0.3
    // slightly above it.
    QTest::newRow("out exactly what is left") << QList<double>{0.3, -0.1, -0.2} << 0.0;
    // Booked in doubles, the first two parts give 0.30000000000000004, yet taking out 0.3 must
    // succeed and leave exactly 0.
    QTest::newRow("in by parts, out at once") << QList<double>{0.1, 0.2, -0.3} << 0.0;
    QTest::newRow("tenths add up to the decimal sum") << QList<double>{0.1, 0.1, 0.1} << 0.3;
    // 1.001 - 0.001 + 2.345 - 3.345 must settle to exactly 0; in the first row the 0.2 stock-out
    // must pass although binary 0.3 - 0.1 is 0.19999999999999998.
    QTest::newRow("grams of a kilogram stock") << QList<double>{1.001, -0.001, 2.345, -3.345} << 0.0;
}

void InventoryMovementsTest::decimalAmounts_settleWithoutBinaryNoise()
{
    QFETCH(QList<double>, moves);
    QFETCH(double, finalStock);
    QVERIFY(db().createInventory(m_productId));
    for (double move : moves) {
        // The data has no zero moves, so a plain sign test is enough to choose the direction here.
        QVERIFY2(move > 0 ? db().addInventory(m_productId, move) : db().subInventory(m_productId, -move),
                 qPrintable(db().lastError()));
    }
    const double stock = stockRow().value(QStringLiteral("Quantity")).toDouble();
    // Exact equality is required, and on failure the 17-digit message shows any leftover residue.
    QVERIFY2(stock == finalStock, qPrintable(QString::number(stock, 'g', 17)));
    // The log keeps the amounts exactly as booked.
    QList<double> logged;
    // Prepending turns the newest-first log back into booking order, and the booked side uses
    // absolute values because the log stores weights unsigned.
    for (const QVariant &line : logRows())
        logged.prepend(line.toMap().value(QStringLiteral("Weight")).toDouble());
    QList<double> booked;
    for (double move : moves)
        booked << std::fabs(move);
    QCOMPARE(logged, booked);
}

void InventoryMovementsTest::stockOverflowingToInfinity_isRefused()
{
    const double largest = std::numeric_limits<double>::max();
    // Starting at the largest double and adding it again overflows to infinity, so this stock-in
    // must be refused with the invalid-quantity message and change nothing.
    QVERIFY(db().createInventory(m_productId, largest));
    const QStringList before = snapshot();
    QVERIFY(!db().addInventory(m_productId, largest));
    QCOMPARE(db().lastError(), QStringLiteral("库存数量无效"));
    QCOMPARE(snapshot(), before);
}

void InventoryMovementsTest::refusedWrite_rollsBackTheWholeMovement_data()
{
    QTest::addColumn<QString>("refusedWrite"); // trigger event
    QTest::addColumn<bool>("stocked");
    // Each row names the statement a trigger makes fail, whether a stock row exists first, which
    // operation runs, and the prefix lastError must start with.
    QTest::addColumn<int>("operation"); // 0 create, 1 in, 2 out, 3 weighing log
    QTest::addColumn<QString>("messagePrefix");
    QTest::newRow("log line of a stock-in") << "INSERT ON log_entry" << true << 1 << "写入库存日志失败: ";
    QTest::newRow("log line of a stock-out") << "INSERT ON log_entry" << true << 2 << "写入库存日志失败: ";
    QTest::newRow("stock update") << "UPDATE ON inventory" << true << 1 << "更新库存失败: ";
    QTest::newRow("new stock row") << "INSERT ON inventory" << false << 0 << "创建库存失败: ";
    QTest::newRow("weighing log line") << "INSERT ON log_entry" << true << 3 << "写入日志失败: ";
}

void InventoryMovementsTest::refusedWrite_rollsBackTheWholeMovement()
{
    QFETCH(QString, refusedWrite);
    QFETCH(bool, stocked);
    QFETCH(int, operation);
    QFETCH(QString, messagePrefix);
    // Stock of 5 lets a stock-out of 1 reach its writes instead of failing for shortage; the
    // new-row case needs no row, so createInventory has to insert one.
    if (stocked)
        QVERIFY(db().createInventory(m_productId, 5));
    // A TEMP trigger that raises ABORT before the given statement makes only that statement fail,
    // and its message "write refused" must appear after the operation's prefix.
    QVERIFY(execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'write refused'); END")
                            .arg(refusedWrite)));
    // The guard drops the trigger even when a check returns early, so the next test is not refused
    // too.
    const auto dropTrigger = qScopeGuard([] { execute(QStringLiteral("DROP TRIGGER refuse")); });
    const QStringList before = snapshot();

    bool done = true;
    switch (operation) {
    case 0: done = db().createInventory(m_productId, 1); break;
    case 1: done = db().addInventory(m_productId, 1); break;
    case 2: done = db().subInventory(m_productId, 1); break;
    default:
        done = db().appendLogEntry(QStringLiteral("大米"), 1, QStringLiteral("斤"), 10, 10, QStringLiteral("称重"));
    }
    QVERIFY(!done);
    QVERIFY2(db().lastError().startsWith(messagePrefix)
                     && db().lastError().contains(QStringLiteral("write refused")),
             qPrintable(db().lastError()));
    // An equal snapshot shows that writes done before the refused one, such as the stock update
    // before the log insert, were rolled back as well.
    QCOMPARE(snapshot(), before);
}

void InventoryMovementsTest::failedCommit_isRolledBackAndLaterMovementsCommit()
{
    QVERIFY(db().createInventory(m_productId, 1));
    const QStringList before = snapshot();

    // With the foreign-key check deferred, a stock row for a missing product
    // is accepted by the INSERT and refused only by COMMIT, which then leaves
    // SQLite's transaction open.
    QVERIFY(execute(QStringLiteral("PRAGMA defer_foreign_keys = ON")));
    // Product 999999 does not exist, because init created only one product.
    QVERIFY(!db().createInventory(999999, 1));
    QVERIFY2(db().lastError().startsWith(QStringLiteral("提交库存事务失败: "))
                     && db().lastError().contains(QStringLiteral("FOREIGN KEY")),
             qPrintable(db().lastError()));
    QCOMPARE(snapshot(), before);

    // After the failed commit the next movement must commit: 1 + 2 gives 3, and the log holds only
    // this stock-in because createInventory logs nothing.
    QVERIFY2(db().addInventory(m_productId, 2), qPrintable(db().lastError()));
    // Another process sees the movement: it was committed, not held in a
    // transaction left open by the failed commit.
    QCOMPARE(sqlite3(db().databasePath(), QStringLiteral("SELECT quantity FROM inventory; "
                                                          "SELECT COUNT(*) FROM log_entry;")),
             QStringLiteral("3\n1"));
}

QTEST_GUILESS_MAIN(InventoryMovementsTest)
#include "tst_inventory_movements.moc"
