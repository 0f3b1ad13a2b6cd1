#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include "database/dbstatus.h"

// Every value reaches SQLite as a bound parameter; statement texts are fixed.
namespace SqlStatement {

// Prepares sql on the query's connection, binds each ":name" → value and runs
// it. A statement that does not prepare fails here, at exec.
bool run(QSqlQuery &query, const QString &sql, const QVariantMap &values = {});

// message with %1 = the query's error text; warningPrefix, when given, also
// goes to the warning channel followed by the SQL error.
DbStatus failure(const QSqlQuery &query, const QString &message,
                 const char *warningPrefix = nullptr);

} // namespace SqlStatement
