/*
 * Runs a separate stock-writer program for one product, kills it with SIGKILL at a random point,
 * and then checks what the killed writer left in the database file. The writer's standard output
 * is read into a SeenByWriter by parse, and it counts as the record of what was already committed.
 * After the kill the shared LocalDatabase reopens the file. The test checks integrity from two
 * connections. It then requires that every printed movement and weighing is in the log, in order,
 * and that the stored stock equals the sum of the logged movements.
 */
#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace DatabaseTestSupport;

namespace {

// What the writer reported on stdout: the product id from a "P" line, each movement's direction
// and amount from the third and fourth fields of an "M" line, and each weighing number from an "L"
// line.
struct SeenByWriter
{
    int productId = 0;
    QList<QPair<QString, double>> movements; // in commit order
    QList<long> logLines;
};

SeenByWriter parse(const QByteArray &output)
{
    SeenByWriter seen;
    for (const QByteArray &line : output.split('\n')) {
        // Lines are split on single spaces; an empty line gives an empty first field, so it
        // matches no case and is skipped.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.value(0) == "P")
            seen.productId = fields.value(1).toInt();
        else if (fields.value(0) == "M" && fields.size() == 4)
            seen.movements.append({QString::fromLatin1(fields.at(2)), fields.at(3).toDouble()});
        else if (fields.value(0) == "L" && fields.size() == 2)
            seen.logLines.append(fields.at(1).toLong());
        // A line cut by the kill is incomplete and was not seen as committed.
    }
    return seen;
}

} // namespace

class CrashRecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedWriter_leavesEveryCommittedMovementAndMatchingStock_data();
    void killedWriter_leavesEveryCommittedMovementAndMatchingStock();
};

void CrashRecoveryTest::initTestCase()
{
    useApplicationIdentity();
}

void CrashRecoveryTest::killedWriter_leavesEveryCommittedMovementAndMatchingStock_data()
{
    QTest::addColumn<QString>("productName");
    for (const char *name : {"first", "second", "third"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void CrashRecoveryTest::killedWriter_leavesEveryCommittedMovementAndMatchingStock()
{
    QFETCH(QString, productName);

    QProcess writer;
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    writer.start(QStringLiteral(STOCK_WRITER), {productName});
    QVERIFY(writer.waitForStarted());
    // bounded(400) yields 0 to 399, so the writer is killed after between 50 and 449 printed
    // movements.
    const int killAfter = 50 + int(QRandomGenerator::global()->bounded(400));
    QByteArray output;
    // Only "M" lines that follow a newline are counted, so the count never exceeds the number of
    // movement lines that parse later finds.
    while (output.count("\nM ") < killAfter) {
        // Fails instead of looping forever when the writer has exited with nothing left to read,
        // and shows its standard error as the reason.
        QVERIFY2(writer.state() == QProcess::Running || writer.bytesAvailable() > 0,
                 writer.readAllStandardError().constData());
        writer.waitForReadyRead(1000);
        output += writer.readAllStandardOutput();
    }
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished(30000));
    // CrashExit shows that the kill ended the writer, not a normal exit before it.
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    output += writer.readAllStandardOutput(); // written before the kill: committed too
    const SeenByWriter seen = parse(output);
    QVERIFY(seen.productId > 0);
    QVERIFY(seen.movements.size() >= killAfter);

    // Reopen the file the way the program does after a crash.
    LocalDatabase *database = LocalDatabase::sharedInstance();
    // The shared instance opens the file left by the killed writer; the integrity check runs first
    // on the program's own connection and then through the sqlite3 helper on the file path.
    QVERIFY2(database->initialize(), qPrintable(database->lastError()));
    QCOMPARE(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(sqlite3(database->databasePath(), QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));

    // Empty bounds and a page of 1000000 lines fetch the whole log in one page; the list comes
    // newest first, which is why the loop walks it backwards.
    const QVariantList logged = database->getLogList(QString(), QString(), 0, 1000000)
                                        .value(QStringLiteral("Data")).toList();
    QList<QPair<QString, double>> movements; // oldest first
    QSet<QString> weighings;
    double loggedSum = 0;
    for (auto it = logged.crbegin(); it != logged.crend(); ++it) {
        const QVariantMap line = it->toMap();
        const QString type = line.value(QStringLiteral("Type")).toString();
        const double weight = line.value(QStringLiteral("Weight")).toDouble();
        // Weighing lines are only collected by name; every other line for this product is a
        // movement, with 入库 mapped to IN and added to the sum, and anything else mapped to OUT and
        // subtracted.
        if (type == QStringLiteral("称重")) {
            weighings.insert(line.value(QStringLiteral("Name")).toString());
        } else if (line.value(QStringLiteral("Name")).toString() == productName) {
            movements.append({type == QStringLiteral("入库") ? QStringLiteral("IN") : QStringLiteral("OUT"), weight});
            loggedSum += type == QStringLiteral("入库") ? weight : -weight;
        }
    }
    // At most the one movement the writer committed but had not yet printed.
    QVERIFY(movements.size() >= seen.movements.size());
    QVERIFY(movements.size() <= seen.movements.size() + 1);
    // The logged movements must start with exactly the printed sequence, in the same order and
    // with the same amounts.
    QCOMPARE(movements.mid(0, seen.movements.size()), seen.movements);
    // Each printed "L" number n must have a weighing line named weigh-<product>-<n>.
    for (long n : seen.logLines)
        QVERIFY(weighings.contains(QStringLiteral("weigh-%1-%2").arg(productName).arg(n)));

    // The stock row is compared with the sum of every logged movement, including one the writer
    // committed but never printed.
    const double stock = scalar(QStringLiteral("SELECT quantity FROM inventory WHERE product_id = :id"),
                                {{QStringLiteral(":id"), seen.productId}})
                                 .toDouble();
    QCOMPARE(stock, loggedSum);
}

QTEST_GUILESS_MAIN(CrashRecoveryTest)
#include "tst_crash_recovery.moc"
