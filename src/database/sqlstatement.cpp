#include "database/sqlstatement.h"

#include <QDebug>
#include <QSqlError>

namespace SqlStatement {

namespace {

// The driver binds a null QString as SQL NULL; every text column is NOT NULL
// and the filters test "= ''", so an absent text is the empty text.
QVariant bindable(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>() && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

} // namespace

bool run(QSqlQuery &query, const QString &sql, const QVariantMap &values)
{
    query.prepare(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), bindable(it.value()));
    return query.exec();
}

DbStatus failure(const QSqlQuery &query, const QString &message, const char *warningPrefix)
{
    const QSqlError error = query.lastError();
    if (warningPrefix)
        qWarning().noquote() << warningPrefix << error;
    return DbStatus::failure(message.arg(error.text()));
}

} // namespace SqlStatement
