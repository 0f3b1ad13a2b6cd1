/*
 * Runs the two-query pattern behind the paged lists and returns {Total, Data}. A COUNT over the
 * filter runs first, then the page of rows, with :limit and :offset added to the same bound
 * values.
 */
#include "database/pagedquery.h"

#include "database/sqlrows.h"
#include "database/sqlstatement.h"

// Clamps its input: of(-3, 0) gives limit 1 and offset 0, and of(2, 60) gives offset 120. The
// product is taken in 64 bits so a large index cannot overflow int.
PageWindow PageWindow::of(int pageIndex, int pageSize)
{
    PageWindow window;
    window.limit = pageSize >= 1 ? pageSize : 1;
    window.offset = qint64(window.limit) * qint64(pageIndex > 0 ? pageIndex : 0);
    return window;
}

namespace PagedQuery {

QVariantMap emptyResult()
{
    return {{QStringLiteral("Total"), 0}, {QStringLiteral("Data"), QVariantList()}};
}

QVariantMap run(QSqlDatabase connection, const QString &countSql, const QString &pageSql,
                const QVariantMap &filter, PageWindow window, const QString &countFailure,
                const QString &pageFailure, bool withWarnings, DbStatus *status)
{
    QVariantMap result = emptyResult();
    *status = DbStatus::success();

    QSqlQuery count(connection);
    if (!SqlStatement::run(count, countSql, filter)) {
        *status = SqlStatement::failure(count, countFailure,
                                        withWarnings ? "LocalDatabase count query failed:" : nullptr);
        // A failed count returns Total 0 and empty Data with the failure in status.
        return result;
    }
    // A count query that yields no row leaves Total at 0.
    if (count.next())
        result.insert(QStringLiteral("Total"), count.value(0).toInt());

    QVariantMap pageValues = filter;
    pageValues.insert(QStringLiteral(":limit"), window.limit);
    pageValues.insert(QStringLiteral(":offset"), window.offset);
    QSqlQuery page(connection);
    // The rows are read once and in order, so a forward-only query is enough.
    page.setForwardOnly(true);
    if (!SqlStatement::run(page, pageSql, pageValues)) {
        *status = SqlStatement::failure(page, pageFailure,
                                        withWarnings ? "LocalDatabase data query failed:" : nullptr);
        return result;
    }
    result.insert(QStringLiteral("Data"), SqlRows::allRows(page));
    return result;
}

} // namespace PagedQuery
