#include "database/sqlrows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace SqlRows {

namespace {

QStringList fieldNames(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

// The driver types a NULL after the column (often text), which QML would
// read as ""; a nullptr variant reaches QML as null.
QVariantMap rowOf(const QSqlQuery &query, const QStringList &names)
{
    QVariantMap row;
    for (int i = 0; i < names.size(); ++i)
        row.insert(names.at(i), query.isNull(i) ? QVariant::fromValue(nullptr) : query.value(i));
    return row;
}

} // namespace

QVariantMap currentRow(const QSqlQuery &query)
{
    return rowOf(query, fieldNames(query));
}

// The column names are the same for every row: read once, not per row.
QVariantList allRows(QSqlQuery &query)
{
    const QStringList names = fieldNames(query);
    QVariantList rows;
    while (query.next())
        rows.append(rowOf(query, names));
    return rows;
}

} // namespace SqlRows
