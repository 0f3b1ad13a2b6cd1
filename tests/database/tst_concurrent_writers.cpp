/*
 * Runs the STOCK_WRITER program as separate processes on one database file, then checks through
 * the shared LocalDatabase instance that no booking was lost. Each round starts two fresh writers
 * with distinct product names, waits for both, and requires one output line per movement.
 * Afterwards each product's quantity must equal bookedQuantity's sum, and its weighing log entries
 * must number the movements. The second slot makes the file with one process, holds a write
 * transaction open from a Python sqlite3 process, and checks that initialize and a read still
 * succeed meanwhile.
 */
#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QProcess>
#include <QtTest>

#include <memory>

using namespace DatabaseTestSupport;

namespace {

// What stock_writer books for movement n: every third one takes 0.25 out.
double bookedQuantity(long count)
{
    // Multiples of 0.25 add exactly in binary floating point, so the sum can be compared with the
    // stored quantity.
    double stock = 0;
    for (long n = 1; n <= count; ++n)
        stock += n % 3 != 0 ? double(n % 8 + 1) * 0.25 : -0.25;
    return stock;
}

} // namespace

// Two station processes writing one database file at the same moment: each
// waits for the other's write lock instead of refusing the operator's booking.
class ConcurrentWritersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoWriterProcesses_everyMovementIsBooked();
    void openingAnExistingFile_needsNoWriteLock();
};

void ConcurrentWritersTest::initTestCase()
{
    useApplicationIdentity();
}

void ConcurrentWritersTest::twoWriterProcesses_everyMovementIsBooked()
{
    // Fresh processes each round, so the opening of the file (schema check)
    // contends too, not only the movements.
    constexpr int rounds = 5;
    constexpr long movements = 40;
    for (int round = 0; round < rounds; ++round) {
        // Both writers are started before either is awaited, so they run at the same time.
        std::unique_ptr<QProcess> writers[2];
        const QStringList names = {QStringLiteral("north-%1").arg(round),
                                   QStringLiteral("south-%1").arg(round)};
        for (int i = 0; i < 2; ++i) {
            writers[i] = std::make_unique<QProcess>();
            writers[i]->start(QStringLiteral(STOCK_WRITER), {names.at(i), QString::number(movements)});
        }
        for (int i = 0; i < 2; ++i) {
            QProcess &writer = *writers[i];
            // Two minutes per writer leaves room for waiting on the other's lock.
            QVERIFY(writer.waitForFinished(120000));
            const QByteArray errors = writer.readAllStandardError();
            // The writer's stderr becomes the failure message.
            QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0,
                     errors.constData());
            // Each movement is expected as a line starting with "M " that follows an earlier line.
            QCOMPARE(writer.readAllStandardOutput().count("\nM "), int(movements));
        }
    }

    LocalDatabase *database = LocalDatabase::sharedInstance();
    // Opened only after every writer has exited.
    QVERIFY2(database->initialize(), qPrintable(database->lastError()));
    for (int round = 0; round < rounds; ++round) {
        for (const QString &prefix : {QStringLiteral("north"), QStringLiteral("south")}) {
            const QString name = QStringLiteral("%1-%2").arg(prefix).arg(round);
            const QVariant stock = scalar(
                    QStringLiteral("SELECT i.quantity FROM inventory i JOIN product p ON p.id = i.product_id "
                                   "WHERE p.name = :n"),
                    {{QStringLiteral(":n"), name}});
            QCOMPARE(stock.toDouble(), bookedQuantity(movements));
            const QVariant weighings = scalar(
                    QStringLiteral("SELECT COUNT(*) FROM log_entry WHERE name LIKE :n AND type = '称重'"),
                    {{QStringLiteral(":n"), QStringLiteral("weigh-%1-%").arg(name)}});
            QCOMPARE(weighings.toInt(), int(movements));
        }
    }
    // Concurrent writes must leave the file structurally sound.
    QCOMPARE(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void ConcurrentWritersTest::openingAnExistingFile_needsNoWriteLock()
{
    // A file with the schema, made by another process.
    QProcess maker;
    // A single movement is enough to leave a file that already has the schema.
    maker.start(QStringLiteral(STOCK_WRITER), {QStringLiteral("maker"), QStringLiteral("1")});
    QVERIFY(maker.waitForFinished(60000));
    QCOMPARE(maker.exitCode(), 0);

    // Another station holds the write lock for a while.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
            + QStringLiteral("/db/tarvos.sqlite3");
    QVERIFY(QFile::exists(path));
    QProcess holder;
    // BEGIN IMMEDIATE takes the write lock at once; the script prints locked only after that and
    // keeps the lock for four seconds.
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys, time\n"
                                 "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                 "c.execute('BEGIN IMMEDIATE')\n"
                                 "print('locked', flush=True)\n"
                                 "time.sleep(4)\n"),
                  path});
    // Waiting for that output makes sure the lock is held before initialize runs.
    QVERIFY(holder.waitForReadyRead(20000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    // Opening only reads: it succeeds while the lock is still held.
    LocalDatabase *database = LocalDatabase::sharedInstance();
    QVERIFY2(database->initialize(), qPrintable(database->lastError()));
    // The holder still running shows initialize did not wait for the lock to be released.
    QCOMPARE(holder.state(), QProcess::Running);
    // A read also succeeds under the lock, and the file holds no categories.
    QVERIFY(database->getCategoryList().isEmpty());
    QCOMPARE(holder.state(), QProcess::Running);
    QVERIFY(holder.waitForFinished(20000));
}

QTEST_GUILESS_MAIN(ConcurrentWritersTest)
#include "tst_concurrent_writers.moc"
