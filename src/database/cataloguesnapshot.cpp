/*
 * Keeps a product list readable as it stood at one moment. take opens a private read-only SQLite
 * connection, under a name unique to the instance, and begins a read transaction. getProductList
 * then serves pages through CatalogQueries on that connection, with m_pages carrying the position
 * from one page to the next. release commits to let the moment go. While nothing is held, pages
 * come from LocalDatabase instead. The destructor releases before it closes and unregisters the
 * connection, since a connection must be closed before removeDatabase drops it.
 */
#include "database/cataloguesnapshot.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "database/catalogqueries.h"
#include "database/databaseconnection.h"
#include "database/localdatabase.h"
#include "database/pagedquery.h"

namespace {

QString nextConnectionName()
{
    // A process-wide counter, atomic so that instances made on different threads still get
    // distinct names; the first instance is suffixed 0, the next 1, and so on.
    static QAtomicInteger<quint64> made;
    return QStringLiteral("tarvos_catalogue_snapshot_%1").arg(made.fetchAndAddRelaxed(1));
}

bool exec(QSqlDatabase connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (query.exec(statement))
        return true;
    qWarning().noquote() << "CatalogueSnapshot SQL failed:" << query.lastError() << statement;
    return false;
}

} // namespace

CatalogueSnapshot::CatalogueSnapshot(QObject *parent)
    : QObject(parent)
    , m_connectionName(nextConnectionName())
{
}

CatalogueSnapshot::~CatalogueSnapshot()
{
    release();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool CatalogueSnapshot::take()
{
    release();
    LocalDatabase *database = LocalDatabase::sharedInstance();
    if (!database->initialize() || !open(database->databasePath()))
        return false;
    const QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    // A deferred transaction begins to read at its first statement: this one,
    // so that the snapshot is the list as it stands now.
    if (!exec(connection, QStringLiteral("BEGIN"))
        || !exec(connection, QStringLiteral("SELECT COUNT(*) FROM product WHERE id < 0"))) {
        // Ends a transaction that BEGIN opened but whose first read failed, so the connection is
        // left outside any transaction.
        exec(connection, QStringLiteral("ROLLBACK"));
        return false;
    }
    m_held = true;
    m_pages.forget();
    return true;
}

bool CatalogueSnapshot::open(const QString &path)
{
    QSqlDatabase connection;
    if (QSqlDatabase::contains(m_connectionName)) {
        connection = QSqlDatabase::database(m_connectionName, false);
    } else {
        connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        connection.setConnectOptions(
                QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DatabaseConnection::busyTimeoutMs));
    }
    // Taking again on the same file keeps the open connection; a different path closes it and
    // opens the new file.
    if (connection.isOpen() && connection.databaseName() == path)
        return true;
    connection.close();
    connection.setDatabaseName(path);
    if (!connection.open()) {
        qWarning().noquote() << "CatalogueSnapshot open failed:" << connection.lastError();
        return false;
    }
    // It only ever reads; the file is LocalDatabase's to write.
    if (exec(connection, QStringLiteral("PRAGMA query_only = ON")))
        return true;
    connection.close();
    return false;
}

QVariantMap CatalogueSnapshot::getProductList(const QString &keyword, int pageIndex, int pageSize)
{
    if (!m_held)
        return LocalDatabase::sharedInstance()->getProductList(keyword, pageIndex, pageSize);
    DbStatus status;
    const QVariantMap page =
            CatalogQueries(QSqlDatabase::database(m_connectionName, false))
                    .productPage(keyword, pageIndex, pageSize, &m_pages, &status);
    return status.ok ? page : PagedQuery::emptyResult();
}

void CatalogueSnapshot::release()
{
    if (!m_held)
        return;
    // Cleared before the commit, so a second release, or the destructor after one, does nothing.
    m_held = false;
    m_pages.forget();
    exec(QSqlDatabase::database(m_connectionName, false), QStringLiteral("COMMIT"));
}
