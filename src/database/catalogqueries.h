#pragma once

#include <QSqlDatabase>
#include <QVariantList>
#include <QVariantMap>

#include "database/dbstatus.h"

// The reading side of the catalogue and the stock: categories, paged and
// keyword-filtered products and stock rows, products lacking search text.
class CatalogQueries
{
public:
    explicit CatalogQueries(QSqlDatabase connection);

    QVariantList categoryList(DbStatus *status);
    QVariantList productsMissingPinyin(int limit, DbStatus *status);
    QVariantMap productPage(const QString &keyword, int pageIndex, int pageSize, DbStatus *status);
    QVariantMap inventoryPage(const QString &keyword, int pageIndex, int pageSize,
                              DbStatus *status);

private:
    QVariantMap keywordPage(const QString &countSql, const QString &pageSql,
                            const QString &keyword, int pageIndex, int pageSize,
                            DbStatus *status);

    QSqlDatabase m_connection;
};
