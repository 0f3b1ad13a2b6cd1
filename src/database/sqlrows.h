#pragma once

#include <QVariantList>
#include <QVariantMap>

class QSqlQuery;

// Row maps keyed by the column aliases of a SELECT, values as the driver
// delivers them (SQL NULL as a null QVariant).
namespace SqlRows {

QVariantMap currentRow(const QSqlQuery &query);
QVariantList allRows(QSqlQuery &query);

} // namespace SqlRows
