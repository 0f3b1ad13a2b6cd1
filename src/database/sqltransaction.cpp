#include "sqltransaction.h"

#include <QSqlError>
#include <QSqlQuery>

SqlTransaction::SqlTransaction(QSqlDatabase connection)
    : _connection(std::move(connection))
{
}

SqlTransaction::~SqlTransaction()
{
    rollback();
}

bool SqlTransaction::begin()
{
    // IMMEDIATE takes the write lock at once, waiting out another writer
    // through the busy time-out. A deferred transaction would take it at its
    // first write, where SQLite answers "database is locked" at once rather
    // than wait, since its reads may already be stale.
    QSqlQuery begin(_connection);
    _active = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!_active)
        _errorText = begin.lastError().text();
    return _active;
}

bool SqlTransaction::commit()
{
    if (!_active)
        return false;
    if (_connection.commit()) {
        _active = false;
        return true;
    }
    _errorText = _connection.lastError().text();
    rollback();
    return false;
}

void SqlTransaction::rollback()
{
    if (!_active)
        return;
    _active = false;
    _connection.rollback();
}
