#include "sqltransaction.h"

#include <QSqlError>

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
    _active = _connection.transaction();
    if (!_active)
        _errorText = _connection.lastError().text();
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
