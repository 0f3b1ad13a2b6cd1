#pragma once

#include <QSqlDatabase>
#include <QString>

// One write transaction on a connection (BEGIN IMMEDIATE), rolled back
// unless it was committed.
// A failed COMMIT is rolled back as well: SQLite keeps the transaction open
// after some commit failures, and every later write would then fail or be
// lost with the connection.
class SqlTransaction
{
public:
    explicit SqlTransaction(QSqlDatabase connection);
    ~SqlTransaction();

    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool begin();
    bool commit();
    void rollback();

    // Error text of the connection after a failed begin or commit.
    QString errorText() const { return m_errorText; }

private:
    QSqlDatabase m_connection;
    QString m_errorText;
    bool m_active = false;
};
