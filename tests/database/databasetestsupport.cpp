/*
 * Helpers that look straight into the service's SQLite database for tests. scalar, execute,
 * snapshot, clearTables and fillCatalogue all go through the named connection the service opens,
 * so they see exactly what it wrote. productIdsInListOrder and sqlite3 instead read the file
 * through the external sqlite3 command. useApplicationIdentity has to run before dataFolder or any
 * database set-up, so that the paths match the program's own. makeFile creates placeholder files
 * of a given size for image tests.
 */
#include "databasetestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

namespace DatabaseTestSupport {

namespace {

QSqlDatabase connection()
{
    // The second argument true opens the connection if it is closed. If no connection of this name
    // was ever added, Qt returns an invalid database, and every query on it fails.
    return QSqlDatabase::database(QStringLiteral("tarvos_local_connection"), true);
}

} // namespace

void useApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QVariant scalar(const QString &sql, const QVariantMap &values)
{
    QSqlQuery query(connection());
    query.prepare(sql);
    // Keys must carry the placeholder's colon, e.g. {":n", name} for ":n" in the statement.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    // A failed statement and an empty result both give an invalid QVariant, so callers cannot tell
    // them apart. An aggregate such as MAX(id) on an empty table still gives one row, whose null
    // value turns into 0 with toInt().
    if (!query.exec() || !query.next())
        return {};
    return query.value(0);
}

bool execute(const QString &sql)
{
    QSqlQuery query(connection());
    return query.exec(sql);
}

QStringList snapshot()
{
    QStringList rows;
    // The fixed table order and ORDER BY id make two snapshots of an unchanged database compare
    // equal. Each row becomes its table name followed by every column as text, joined by |.
    for (const char *table : {"category", "product", "inventory", "log_entry"}) {
        QSqlQuery query(connection());
        query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        while (query.next()) {
            QStringList fields{QLatin1String(table)};
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            rows << fields.join(QLatin1Char('|'));
        }
    }
    return rows;
}

void clearTables()
{
    // Child tables are emptied before the tables their rows point to. A failing QVERIFY records
    // the failure and returns only from this helper, so the caller goes on.
    for (const char *table : {"log_entry", "inventory", "product", "category"})
        QVERIFY(execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
}

bool fillCatalogue(int count)
{
    // Clearing sqlite_sequence restarts the ids at 1. The recursive CTE yields i = 0 to count-1,
    // and product i gets id i+1. Example with count 6000: i = 1400 gets id 1401, category 1, sort
    // 0 and price 1. With count 0 the seed row i = 0 is still inserted. && stops at the first
    // failing statement.
    return execute(QStringLiteral("DELETE FROM product")) && execute(QStringLiteral("DELETE FROM category"))
            && execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name IN ('product', 'category')"))
            && execute(QStringLiteral("INSERT INTO category (id, name, created_at) VALUES "
                                          "(1, '水果', '2024-01-01 00:00:00'), (2, '蔬菜', '2024-01-01 00:00:00')"))
            && execute(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO product (category_id, name, pinyin, code, unit_type, unit_price, sort, "
                    "created_at) SELECT 1 + i % 2, '商品' || i, "
                    "CASE WHEN i % 7 = 0 THEN 'pg pingguo' ELSE 'sp shangpin' END, 'C' || i, '斤', "
                    "1 + i % 50, CASE WHEN i < 1400 THEN 3 WHEN i < 5000 THEN 0 ELSE 1 + i % 5 END, "
                    "'2024-01-01 00:00:00' FROM n").arg(count - 1));
}

QStringList productIdsInListOrder(const QString &databasePath)
{
    // The ordering here is sqlite3's own, not the service's, which gives the tests an independent
    // reference. A failure message comes back as a single entry.
    return sqlite3(databasePath, QStringLiteral("SELECT id FROM product ORDER BY sort ASC, id DESC;"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString sqlite3(const QString &databasePath, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {databasePath, sql});
    // Failing to start, running longer than 30 seconds or exiting non-zero all return text
    // beginning "sqlite3 failed: ". Callers receive it as ordinary output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString makeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening WriteOnly truncates an existing file, and resize then fills it with zero bytes to
    // exactly size. An empty return means failure.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    return path;
}

} // namespace DatabaseTestSupport
