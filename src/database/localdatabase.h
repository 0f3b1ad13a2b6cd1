/*
 * Declares the singleton through which QML reaches the station database. It exposes three
 * read-only properties with change signals, and Q_INVOKABLE operations that return a bool or
 * QVariant rows and pages. Default arguments let QML leave out the optional product fields, the
 * page index (0) and the page size (60 for products and stock, 100 for log lines). Private members
 * split opening the connection, result reporting and the mutex-guarded property setters.
 */
#pragma once

#include <QMutex>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "database/dbstatus.h"
#include "database/inventoryledger.h"
#include "database/pagecontinuation.h"

// The one owner of the station's SQLite file: catalogue, stock and log.
// Every operation validates its arguments, opens the database when it is not
// open yet, and reports by value with the reason in lastError.
class LocalDatabase : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged FINAL)
    Q_PROPERTY(QString databasePath READ databasePath NOTIFY databasePathChanged FINAL)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged FINAL)

public:
    // No default argument: Qt 6.4 builds a QML singleton with its default
    // constructor when there is one, ignoring create(), and QML would then
    // see a second, never initialised object.
    explicit LocalDatabase(QObject *parent);
    ~LocalDatabase() override;

    // The one process-wide instance; create() hands this same object to QML.
    static LocalDatabase *sharedInstance();
    static LocalDatabase *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    bool ready() const;
    QString databasePath() const;
    QString lastError() const;

    // Also called by every data operation, so calling it from QML is optional. It returns true
    // once the database has been opened.
    Q_INVOKABLE bool initialize();

    Q_INVOKABLE QVariantList getCategoryList();
    Q_INVOKABLE bool createCategory(const QString &name);
    Q_INVOKABLE bool deleteCategory(int categoryId);

    Q_INVOKABLE bool createProduct(const QString &name, int categoryId, const QString &unitType,
                                   double unitPrice, const QString &code = QString(),
                                   const QString &barcode = QString(), int sort = 0,
                                   const QString &imageSourcePath = QString(),
                                   const QString &searchPinyin = QString());
    // pageIndex is zero-based and pageSize at least 1 after clamping: page 2 of size 60 starts at
    // row 120.
    Q_INVOKABLE QVariantMap getProductList(const QString &keyword = QString(), int pageIndex = 0,
                                           int pageSize = 60);
    // At most limit products whose search pinyin is missing, as selected by CatalogQueries.
    Q_INVOKABLE QVariantList getProductsMissingPinyin(int limit = 200);
    Q_INVOKABLE bool updateProductCategory(int productId, int categoryId);
    Q_INVOKABLE bool updateProductUnitType(int productId, const QString &unitType);
    Q_INVOKABLE bool updateProductUnitPrice(int productId, double unitPrice);
    Q_INVOKABLE bool updateProductPinyin(int productId, const QString &searchPinyin);
    Q_INVOKABLE bool updateProduct(int productId, const QString &name, int categoryId,
                                   const QString &unitType, double unitPrice,
                                   const QString &code = QString(),
                                   const QString &barcode = QString(), int sort = 0,
                                   const QString &imageSourcePath = QString(),
                                   const QString &searchPinyin = QString());
    Q_INVOKABLE QVariantMap getInventoryList(const QString &keyword = QString(),
                                             int pageIndex = 0, int pageSize = 60);
    Q_INVOKABLE bool appendLogEntry(const QString &name, double weight, const QString &unit,
                                    double unitPrice, double totalAmount, const QString &type,
                                    const QString &occurredAt = QString());
    // Each bound is a time text; an empty one leaves that side of the range open.
    Q_INVOKABLE QVariantMap getLogList(const QString &startAt = QString(),
                                       const QString &endAt = QString(), int pageIndex = 0,
                                       int pageSize = 100);
    Q_INVOKABLE bool deleteProduct(int productId);
    // With the default quantity this creates a stock row holding zero.
    Q_INVOKABLE bool createInventory(int productId, double quantity = 0);
    Q_INVOKABLE bool addInventory(int productId, double quantity);
    Q_INVOKABLE bool subInventory(int productId, double quantity);

signals:
    void readyChanged();
    void databasePathChanged();
    void lastErrorChanged();

private:
    bool openConnection(const QString &path);
    bool useWriteAheadLog();
    bool executeStatement(const QString &statement);
    bool createSchema();
    bool applyInventoryMovement(int productId, double quantity,
                                InventoryLedger::Movement movement);

    bool fail(const QString &reason);
    bool finish(const DbStatus &status);

    void setReady(bool ready);
    void setDatabasePath(const QString &path);
    void setLastError(const QString &error);

    // mutable so that the const getters can lock it.
    mutable QMutex m_mutex;
    bool m_ready = false;
    QString m_databasePath;
    QString m_lastError;
    // The picker reads the whole catalogue page after page.
    PageContinuation m_productPages;
};
