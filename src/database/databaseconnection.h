#pragma once

#include <QSqlDatabase>

// The service's one named SQLite connection; the default connection is never
// used, so other code that opens SQLite cannot interfere with it.
namespace DatabaseConnection {

inline constexpr char name[] = "tarvos_local_connection";
// How long a statement waits for another process's write lock.
inline constexpr int busyTimeoutMs = 10000;

// The named connection, reopened when it has been closed.
inline QSqlDatabase get()
{
    return QSqlDatabase::database(QLatin1String(name), true);
}

} // namespace DatabaseConnection
