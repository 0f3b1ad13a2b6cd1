#pragma once

#include <QSqlDatabase>
#include <QVariantList>
#include <QVariantMap>

#include "database/dbstatus.h"

class PageContinuation;

// The reading side of the catalogue and the stock: categories, paged and
// keyword-filtered products and stock rows, products lacking search text.
class CatalogQueries
{
public:
    explicit CatalogQueries(QSqlDatabase connection);

    QVariantList categoryList(DbStatus *status);
    QVariantList productsMissingPinyin(int limit, DbStatus *status);
    // continuation remembers where the page ended, and a page that follows
    // the one it remembers goes on from there.
    QVariantMap productPage(const QString &keyword, int pageIndex, int pageSize,
                            PageContinuation *continuation, DbStatus *status);
    QVariantMap inventoryPage(const QString &keyword, int pageIndex, int pageSize,
                              DbStatus *status);

private:
    bool continueProductPage(const QString &keyword, const PageContinuation &from, int limit,
                             QVariantMap *page);
    QVariantMap keywordPage(const QString &countSql, const QString &pageSql,
                            const QString &keyword, int pageIndex, int pageSize,
                            DbStatus *status);

    QSqlDatabase m_connection;
};
