#include "database/sqltransaction.h"

#include <QSqlError>
#include <QSqlQuery>

SqlTransaction::SqlTransaction(QSqlDatabase connection)
    : m_connection(std::move(connection))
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
    QSqlQuery begin(m_connection);
    m_active = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_active)
        m_errorText = begin.lastError().text();
    return m_active;
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (m_connection.commit()) {
        m_active = false;
        return true;
    }
    m_errorText = m_connection.lastError().text();
    rollback();
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollback();
}
