/*
 * Appends log lines to the log_entry table and reads them back in pages. insert() trims the text
 * fields and normalises the time through DatabaseTime before binding. page() normalises non-empty
 * bounds the same way, so stored times and bounds compare as text in one format. page() hands a
 * count query and a row query to PagedQuery, and both share one WHERE clause.
 */
#include "database/logbook.h"

#include <QSqlError>
#include <QSqlQuery>

#include "database/databasetime.h"
#include "database/pagedquery.h"
#include "database/sqlstatement.h"

namespace {

// An open bound stays the empty text, so that ":bound = ''" holds.
QString boundText(const QString &bound)
{
    const QString trimmed = bound.trimmed();
    // Only a non-empty bound is normalised; an empty one stays empty so the filter can detect it.
    return trimmed.isEmpty() ? trimmed : DatabaseTime::normalizeOccurredAt(trimmed);
}

// Each named bound is bound once and used twice. An empty bound makes its OR true, which switches
// that side of the range off.
const QString rangeFilter = QStringLiteral(
        " FROM log_entry WHERE (:startAt = '' OR occurred_at >= :startAt)"
        " AND (:endAt = '' OR occurred_at <= :endAt)");

} // namespace

Logbook::Logbook(QSqlDatabase connection)
    : m_connection(std::move(connection))
{
}

// errorText is written without a null check on failure, so callers must pass a valid pointer.
bool Logbook::insert(const LogLine &line, QString *errorText)
{
    QSqlQuery query(m_connection);
    const bool ok = SqlStatement::run(
            query,
            QStringLiteral("INSERT INTO log_entry (name, weight, unit, unit_price, total_amount, "
                           "type, occurred_at) VALUES (:name, :weight, :unit, :unitPrice, "
                           ":totalAmount, :type, :occurredAt)"),
            {{QStringLiteral(":name"), line.name.trimmed()},
             {QStringLiteral(":weight"), line.weight},
             {QStringLiteral(":unit"), line.unit.trimmed()},
             {QStringLiteral(":unitPrice"), line.unitPrice},
             {QStringLiteral(":totalAmount"), line.totalAmount},
             {QStringLiteral(":type"), line.type.trimmed()},
             {QStringLiteral(":occurredAt"), DatabaseTime::normalizeOccurredAt(line.occurredAt)}});
    if (!ok)
        *errorText = query.lastError().text();
    return ok;
}

QVariantMap Logbook::page(const QString &startAt, const QString &endAt, int pageIndex,
                          int pageSize, DbStatus *status)
{
    // Built once per process from the shared filter, so the count and the page always select the
    // same rows.
    static const QString countSql = QStringLiteral("SELECT COUNT(*)") + rangeFilter;
    static const QString pageSql =
            QStringLiteral("SELECT id AS Id, name AS Name, weight AS Weight, unit AS Unit, "
                           "unit_price AS UnitPrice, total_amount AS TotalAmount, type AS Type, "
                           "occurred_at AS OccurredAt")
            + rangeFilter
            + QStringLiteral(" ORDER BY occurred_at DESC, id DESC LIMIT :limit OFFSET :offset");
    const QVariantMap bounds{
        {QStringLiteral(":startAt"), boundText(startAt)},
        {QStringLiteral(":endAt"), boundText(endAt)},
    };
    // PageWindow::of clamps the page index and size. false passes no warning prefix, so log query
    // failures are reported only through status.
    return PagedQuery::run(m_connection, countSql, pageSql, bounds,
                           PageWindow::of(pageIndex, pageSize),
                           QStringLiteral("查询日志总数失败: %1"),
                           QStringLiteral("查询日志列表失败: %1"), false, status);
}
