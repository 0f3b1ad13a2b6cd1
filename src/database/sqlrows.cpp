#include "sqlrows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace SqlRows {

QVariantMap currentRow(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

QVariantList allRows(QSqlQuery &query)
{
    QVariantList rows;
    while (query.next())
        rows.append(currentRow(query));
    return rows;
}

} // namespace SqlRows
