/*
 * Reads a DataStamp from one open SQLite connection: the native handle, total_changes and
 * data_version, or an invalid stamp when any of them cannot be read.
 */
#include "database/datastamp.h"

#include <QSqlDriver>
#include <QSqlQuery>

DataStamp DataStamp::of(const QSqlDatabase &connection)
{
    DataStamp stamp;
    // The counters start again on a connection that was closed and opened.
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || !handle.data())
        return stamp;
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version"))
        || !query.next())
        return stamp;
    // The handle variant holds the sqlite3 pointer; recording it tells a reopened connection,
    // whose counters restarted, apart from the old one.
    stamp.handle = quintptr(*static_cast<void *const *>(handle.constData()));
    stamp.ownChanges = query.value(0).toLongLong();
    stamp.otherCommits = query.value(1).toLongLong();
    stamp.valid = true;
    return stamp;
}
