#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Direct looks into the service's SQLite file for database tests.
namespace DatabaseTestSupport {

// Gives the test process the application's identity, so that the data folder
// is the one the program uses (below the test's own XDG_DATA_HOME).
void useApplicationIdentity();

QString dataFolder();

// One value read through the service's own connection.
QVariant scalar(const QString &sql, const QVariantMap &values = {});

// Runs a statement on the service's connection; false on failure.
bool execute(const QString &sql);

// Every row of every table as text, to show that a refused operation changed
// nothing.
QStringList snapshot();

void clearTables();

// The sqlite3 command's output for one statement on the file.
QString sqlite3(const QString &databasePath, const QString &sql);

// A file of exactly size bytes.
QString makeFile(const QString &path, qint64 size);

} // namespace DatabaseTestSupport
