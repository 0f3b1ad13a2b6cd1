#include "database/localdatabase.h"

#include "app/sharedinstance.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <cmath>

#include "database/catalogqueries.h"
#include "database/catalogwriter.h"
#include "database/databaseconnection.h"
#include "database/databaseschema.h"
#include "database/logbook.h"
#include "database/pagedquery.h"
#include "database/productinput.h"
#include "database/sqltransaction.h"

namespace {

// Shared by every operation that rejects a product id below 1, so all of them report the same
// text.
const QString invalidProductId = QStringLiteral("无效的商品 ID");
const QString invalidCategoryId = QStringLiteral("无效的分类 ID");

} // namespace

// Does no file or SQL work: the database is opened lazily by initialize(), either on the first
// data operation or when it is called explicitly.
LocalDatabase::LocalDatabase(QObject *parent)
    : QObject(parent)
{
}

LocalDatabase::~LocalDatabase() = default;

LocalDatabase *LocalDatabase::sharedInstance()
{
    return sharedInstanceOf<LocalDatabase>();
}

// QML gets the object returned by sharedInstance(), so QML and C++ callers share one ready flag,
// one lastError and one connection.
LocalDatabase *LocalDatabase::create(QQmlEngine *, QJSEngine *)
{
    return asQmlSingleton(sharedInstance());
}

bool LocalDatabase::ready() const
{
    QMutexLocker lock(&m_mutex);
    return m_ready;
}

QString LocalDatabase::databasePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_databasePath;
}

QString LocalDatabase::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

// The comparison and the store happen under the lock, but the signal is sent after the inner scope
// releases it. A slot that calls ready() locks the non-recursive m_mutex again, and would
// otherwise deadlock. An unchanged value emits nothing.
void LocalDatabase::setReady(bool ready)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_ready == ready)
            return;
        m_ready = ready;
    }
    emit readyChanged();
}

void LocalDatabase::setDatabasePath(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_databasePath == path)
            return;
        m_databasePath = path;
    }
    emit databasePathChanged();
}

void LocalDatabase::setLastError(const QString &error)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_lastError == error)
            return;
        m_lastError = error;
    }
    emit lastErrorChanged();
}

// Lets a validation branch write "return fail(...)" and both record the reason and report false in
// one step.
bool LocalDatabase::fail(const QString &reason)
{
    setLastError(reason);
    return false;
}

// An ok status clears lastError and a failed one stores its text, so after any call that ends here
// lastError describes that call alone.
bool LocalDatabase::finish(const DbStatus &status)
{
    setLastError(status.ok ? QString() : status.error);
    return status.ok;
}

// Returns at once once ready. Any failure below leaves ready false with the reason in lastError,
// so the next operation retries the whole sequence from the start.
bool LocalDatabase::initialize()
{
    if (ready())
        return true;

    // The result is empty when Qt cannot determine the location; nothing could be created without
    // it.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        return fail(QStringLiteral("无法定位本地数据目录"));
    const QDir baseDir(base);
    // mkpath creates the base directory and its db subdirectory together, and succeeds when both
    // already exist.
    if (!baseDir.mkpath(QStringLiteral("db")))
        return fail(QStringLiteral("无法创建本地数据库目录: %1").arg(base));

    // The file always sits at <AppLocalDataLocation>/db/tarvos.sqlite3.
    const QString path = baseDir.filePath(QStringLiteral("db/tarvos.sqlite3"));
    // The path is published before the open, so the UI can show which file failed to open.
    setDatabasePath(path);
    if (!openConnection(path) || !createSchema())
        return false;

    // Clears any error left by an earlier failed attempt before the object is marked ready.
    setLastError(QString());
    setReady(true);
    return true;
}

// A connection that is already registered under the name is reused: database() with open=false
// only looks it up. The file path and busy timeout are set only when the connection is first
// added, since they take effect when it opens.
bool LocalDatabase::openConnection(const QString &path)
{
    const QString name = QLatin1String(DatabaseConnection::name);
    QSqlDatabase connection;
    if (QSqlDatabase::contains(name)) {
        connection = QSqlDatabase::database(name, false);
    } else {
        connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(path);
        // Another station process writing at the same moment is waited for,
        // not reported as "database is locked".
        connection.setConnectOptions(
                QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DatabaseConnection::busyTimeoutMs));
    }
    if (!connection.isOpen() && !connection.open()) {
        qWarning().noquote() << "LocalDatabase open failed:" << connection.lastError();
        return fail(QStringLiteral("打开 SQLite 数据库失败: %1").arg(connection.lastError().text()));
    }
    // FULL makes every commit durable before it returns, across a crash of the
    // process and a loss of power alike: the file is the store of record.
    return executeStatement(QStringLiteral("PRAGMA foreign_keys = ON;")) && useWriteAheadLog()
            && executeStatement(QStringLiteral("PRAGMA synchronous = FULL;"));
}

// Alternates between reading the journal mode and requesting WAL, retrying every 20 ms. It
// succeeds as soon as either query answers "wal", compared case-insensitively.
bool LocalDatabase::useWriteAheadLog()
{
    // Switching a new file to WAL needs it to itself, and SQLite does not
    // wait for that; a second process opening the same new file finds it
    // busy until the first one has switched it. A file already in WAL is
    // only read.
    QSqlQuery mode(DatabaseConnection::get());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (mode.exec(QStringLiteral("PRAGMA journal_mode;")) && mode.next()
            && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            return true;
        mode.finish();
        if (mode.exec(QStringLiteral("PRAGMA journal_mode = WAL;")) && mode.next()
            && mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            return true;
        mode.finish();
        // The timeout is checked only after both attempts, so even with a zero timeout one full
        // try is made. With a timeout of T ms this allows about T/20 rounds.
        if (waited.elapsed() > DatabaseConnection::busyTimeoutMs) {
            // The logged error is the one from the WAL request, the last statement run.
            qWarning().noquote() << "LocalDatabase SQL failed:" << mode.lastError() << "PRAGMA journal_mode = WAL;";
            return fail(QStringLiteral("执行 SQL 失败: %1").arg(mode.lastError().text()));
        }
        QThread::msleep(20);
    }
}

// Each failure is logged together with its SQL and becomes lastError. Callers only need to stop on
// false.
bool LocalDatabase::executeStatement(const QString &statement)
{
    QSqlQuery query(DatabaseConnection::get());
    if (query.exec(statement))
        return true;
    qWarning().noquote() << "LocalDatabase SQL failed:" << query.lastError() << statement;
    return fail(QStringLiteral("执行 SQL 失败: %1").arg(query.lastError().text()));
}

// Runs the schema statements unless the file is already current.
bool LocalDatabase::createSchema()
{
    // Looks the connection up without opening it; a closed connection here means openConnection
    // did not succeed.
    const QSqlDatabase connection = QSqlDatabase::database(QLatin1String(DatabaseConnection::name), false);
    if (!connection.isOpen())
        return fail(QStringLiteral("SQLite 连接未打开"));

    // A file that already has the schema is only read: every open writing it
    // again would make each start contend with other writers for the lock.
    QSqlQuery version(connection);
    // The fast path needs both conditions: user_version must equal DatabaseSchema::version and the
    // listOrderIndex index must exist. A file at the right version without that index still gets
    // every statement run. The index name is put into the SQL text with arg(), not bound.
    if (version.exec(QStringLiteral("SELECT user_version, EXISTS (SELECT 1 FROM sqlite_master "
                                    "WHERE type = 'index' AND name = '%1') FROM pragma_user_version")
                             .arg(QLatin1String(DatabaseSchema::listOrderIndex)))
        && version.next() && version.value(0).toInt() == DatabaseSchema::version
        && version.value(1).toBool())
        return true;
    // An unfinished read would keep its snapshot, and SQLite refuses such a
    // reader the write lock at once instead of waiting for it.
    version.finish();

    // All schema statements share one transaction. A failing statement returns before commit() is
    // reached.
    SqlTransaction transaction(connection);
    if (!transaction.begin())
        return fail(QStringLiteral("开启数据库事务失败: %1").arg(transaction.errorText()));
    for (const QString &statement : DatabaseSchema::statements()) {
        if (!executeStatement(statement))
            return false;
    }
    if (!transaction.commit())
        return fail(QStringLiteral("提交数据库事务失败: %1").arg(transaction.errorText()));
    return true;
}

// A failed initialize returns an empty list, the same as no categories. Only lastError tells the
// two cases apart.
QVariantList LocalDatabase::getCategoryList()
{
    if (!initialize())
        return {};
    DbStatus status;
    const QVariantList rows = CatalogQueries(DatabaseConnection::get()).categoryList(&status);
    finish(status);
    return rows;
}

// The name is trimmed before both the check and the write, so "  " is rejected and " Fruit " is
// stored as "Fruit". The check runs before initialize(), so bad input never touches the file.
bool LocalDatabase::createCategory(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fail(QStringLiteral("分类名称不能为空"));
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).createCategory(trimmed));
}

bool LocalDatabase::deleteCategory(int categoryId)
{
    if (categoryId < 1)
        return fail(invalidCategoryId);
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).deleteCategory(categoryId));
}

// Normalisation and validation happen before initialize(). validationError() is empty when the
// input is acceptable, and its text becomes lastError otherwise.
bool LocalDatabase::createProduct(const QString &name, int categoryId, const QString &unitType,
                                  double unitPrice, const QString &code, const QString &barcode,
                                  int sort, const QString &imageSourcePath,
                                  const QString &searchPinyin)
{
    const ProductInput input = ProductInput::normalized(name, categoryId, unitType, unitPrice, code,
                                                        barcode, sort, imageSourcePath,
                                                        searchPinyin);
    const QString invalid = input.validationError();
    if (!invalid.isEmpty())
        return fail(invalid);
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).createProduct(input));
}

// Passes the member m_productPages so that consecutive calls can continue from the previous page.
// Unlike the finish()-based reads, this only sets lastError on failure and leaves an earlier error
// in place after a success.
QVariantMap LocalDatabase::getProductList(const QString &keyword, int pageIndex, int pageSize)
{
    if (!initialize())
        return PagedQuery::emptyResult();
    DbStatus status;
    const QVariantMap page = CatalogQueries(DatabaseConnection::get())
                                     .productPage(keyword, pageIndex, pageSize, &m_productPages,
                                                  &status);
    if (!status.ok)
        setLastError(status.error);
    return page;
}

QVariantList LocalDatabase::getProductsMissingPinyin(int limit)
{
    if (!initialize())
        return {};
    DbStatus status;
    const QVariantList rows =
            CatalogQueries(DatabaseConnection::get()).productsMissingPinyin(limit, &status);
    finish(status);
    return rows;
}

// The product id is checked first, so when both ids are invalid the product message is reported.
bool LocalDatabase::updateProductCategory(int productId, int categoryId)
{
    if (productId < 1)
        return fail(invalidProductId);
    if (categoryId < 1)
        return fail(invalidCategoryId);
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).updateProductCategory(productId, categoryId));
}

// The unit is trimmed before the checks, so a blank unit is rejected as empty.
bool LocalDatabase::updateProductUnitType(int productId, const QString &unitType)
{
    const QString trimmed = unitType.trimmed();
    if (productId < 1)
        return fail(invalidProductId);
    if (trimmed.isEmpty())
        return fail(QStringLiteral("商品单位不能为空"));
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).updateProductUnitType(productId, trimmed));
}

// Zero is accepted as a price; only values below 0 are refused.
bool LocalDatabase::updateProductUnitPrice(int productId, double unitPrice)
{
    if (productId < 1)
        return fail(invalidProductId);
    if (unitPrice < 0)
        return fail(QStringLiteral("商品单价不能小于 0"));
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).updateProductUnitPrice(productId, unitPrice));
}

// The pinyin is normalised through ProductInput and has no emptiness check here.
bool LocalDatabase::updateProductPinyin(int productId, const QString &searchPinyin)
{
    if (productId < 1)
        return fail(invalidProductId);
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get())
                          .updateProductPinyin(productId, ProductInput::normalizedPinyin(searchPinyin)));
}

// The input is normalised before the id check, but the id is still checked before validation, so
// an invalid id is reported first.
bool LocalDatabase::updateProduct(int productId, const QString &name, int categoryId,
                                  const QString &unitType, double unitPrice, const QString &code,
                                  const QString &barcode, int sort,
                                  const QString &imageSourcePath, const QString &searchPinyin)
{
    const ProductInput input = ProductInput::normalized(name, categoryId, unitType, unitPrice, code,
                                                        barcode, sort, imageSourcePath,
                                                        searchPinyin);
    if (productId < 1)
        return fail(invalidProductId);
    const QString invalid = input.validationError();
    if (!invalid.isEmpty())
        return fail(invalid);
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).updateProduct(productId, input));
}

// Same shape as getProductList, but without a continuation, so each page is read from its offset.
// lastError is only set on failure.
QVariantMap LocalDatabase::getInventoryList(const QString &keyword, int pageIndex, int pageSize)
{
    if (!initialize())
        return PagedQuery::emptyResult();
    DbStatus status;
    const QVariantMap page = CatalogQueries(DatabaseConnection::get())
                                     .inventoryPage(keyword, pageIndex, pageSize, &status);
    if (!status.ok)
        setLastError(status.error);
    return page;
}

// Name and type must contain more than whitespace. Logbook trims them again and normalises
// occurredAt on insert, so the default empty time goes through DatabaseTime::normalizeOccurredAt.
bool LocalDatabase::appendLogEntry(const QString &name, double weight, const QString &unit,
                                   double unitPrice, double totalAmount, const QString &type,
                                   const QString &occurredAt)
{
    if (name.trimmed().isEmpty())
        return fail(QStringLiteral("日志名称不能为空"));
    if (type.trimmed().isEmpty())
        return fail(QStringLiteral("日志类型不能为空"));
    if (!initialize())
        return false;
    QString errorText;
    if (!Logbook(DatabaseConnection::get())
                 .insert({name, weight, unit, unitPrice, totalAmount, type, occurredAt}, &errorText))
        return fail(QStringLiteral("写入日志失败: %1").arg(errorText));
    setLastError(QString());
    return true;
}

// An empty start or end leaves that side of the range open.
QVariantMap LocalDatabase::getLogList(const QString &startAt, const QString &endAt, int pageIndex,
                                      int pageSize)
{
    if (!initialize())
        return PagedQuery::emptyResult();
    DbStatus status;
    const QVariantMap page =
            Logbook(DatabaseConnection::get()).page(startAt, endAt, pageIndex, pageSize, &status);
    finish(status);
    return page;
}

bool LocalDatabase::deleteProduct(int productId)
{
    if (productId < 1)
        return fail(invalidProductId);
    if (!initialize())
        return false;
    return finish(CatalogWriter(DatabaseConnection::get()).deleteProduct(productId));
}

// Create is the only movement allowed to make a missing stock row, and the only one exempt from
// the sign check below.
bool LocalDatabase::createInventory(int productId, double quantity)
{
    return applyInventoryMovement(productId, quantity, InventoryLedger::Movement::Create);
}

bool LocalDatabase::addInventory(int productId, double quantity)
{
    return applyInventoryMovement(productId, quantity, InventoryLedger::Movement::In);
}

bool LocalDatabase::subInventory(int productId, double quantity)
{
    return applyInventoryMovement(productId, quantity, InventoryLedger::Movement::Out);
}

// Worked cases: subInventory(7, 2.5) becomes delta -2.5 with Movement::Out. addInventory(7, -1) is
// rejected. createInventory(7, -3) passes with delta -3, since Create skips the sign check.
bool LocalDatabase::applyInventoryMovement(int productId, double quantity,
                                           InventoryLedger::Movement movement)
{
    if (productId < 1)
        return fail(invalidProductId);
    // A booking's direction comes from the operation, never from the sign:
    // otherwise a negative stock-in would lower the stock while the log says
    // "入库". A non-finite amount would poison the stored quantity.
    if (!std::isfinite(quantity))
        return fail(QStringLiteral("库存数量无效"));
    if (movement != InventoryLedger::Movement::Create && quantity < 0)
        return fail(QStringLiteral("库存数量不能小于 0"));
    if (!initialize())
        return false;
    // The direction is applied here, so the ledger always receives a signed delta that it adds to
    // the stored quantity.
    const double delta = movement == InventoryLedger::Movement::Out ? -quantity : quantity;
    return finish(InventoryLedger(DatabaseConnection::get()).apply(productId, delta, movement));
}
