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

// Makes the catalogue the categories 水果 (id 1) and 蔬菜 (id 2) and count
// products with the ids 1 to count, taking the two categories by turns. The
// 1,401st to 5,000th have sort 0 and come first in list order (sort
// ascending, id descending), 18 pages of 200; the 1,400 first have sort 3;
// from the 5,001st on the sorts 1 to 5 take turns. Every seventh product has
// the pinyin "pg pingguo", the others "sp shangpin".
bool fillCatalogue(int count);

// The ids of the product list for an empty keyword, as sqlite3 orders them.
QStringList productIdsInListOrder(const QString &databasePath);

// The sqlite3 command's output for one statement on the file.
QString sqlite3(const QString &databasePath, const QString &sql);

// A file of exactly size bytes.
QString makeFile(const QString &path, qint64 size);

} // namespace DatabaseTestSupport
