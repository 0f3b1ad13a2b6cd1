#pragma once

#include <QSqlDatabase>
#include <QVariantMap>

#include "database/dbstatus.h"

// Limit and offset of one page. The offset is 64-bit: a large page size times
// a large page index does not fit an int.
struct PageWindow
{
    int limit = 1;
    qint64 offset = 0;

    static PageWindow of(int pageIndex, int pageSize);
};

// A count statement and a page statement over the same filter, returned as
// {"Total": count, "Data": rows of the page}.
namespace PagedQuery {

QVariantMap emptyResult();

// Both statements take the values of filter; the page statement in addition
// ":limit" and ":offset". countFailure and pageFailure are the messages with
// %1 for the query's error; warnings are written only when withWarnings.
QVariantMap run(QSqlDatabase connection, const QString &countSql, const QString &pageSql,
                const QVariantMap &filter, PageWindow window, const QString &countFailure,
                const QString &pageFailure, bool withWarnings, DbStatus *status);

} // namespace PagedQuery
