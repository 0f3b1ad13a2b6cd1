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
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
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
    for (const char *table : {"log_entry", "inventory", "product", "category"})
        QVERIFY(execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
}

QString sqlite3(const QString &databasePath, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {databasePath, sql});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString makeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    return path;
}

} // namespace DatabaseTestSupport
