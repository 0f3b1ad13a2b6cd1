#include "database/sqlrows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace SqlRows {

QVariantMap currentRow(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QVariantMap row;
    // The driver types a NULL after the column (often text), which QML would
    // read as ""; a nullptr variant reaches QML as null.
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.isNull(i) ? QVariant::fromValue(nullptr) : record.value(i));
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
