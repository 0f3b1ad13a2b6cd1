#pragma once

#include <QSqlDatabase>
#include <QVariantMap>

#include "database/dbstatus.h"

// One line of the log, as callers hand it in.
struct LogLine
{
    QString name;
    double weight = 0;
    QString unit;
    double unitPrice = 0;
    double totalAmount = 0;
    QString type;
    QString occurredAt;
};

// The log of weighings and stock movements: lines are only ever appended.
class Logbook
{
public:
    explicit Logbook(QSqlDatabase connection);

    // The one insert of a log line; runs inside whatever transaction the
    // caller holds. errorText receives the driver's text on failure.
    bool insert(const LogLine &line, QString *errorText);

    // Lines with startAt <= occurred_at <= endAt (an empty bound is open),
    // newest first.
    QVariantMap page(const QString &startAt, const QString &endAt, int pageIndex, int pageSize,
                     DbStatus *status);

private:
    QSqlDatabase m_connection;
};
