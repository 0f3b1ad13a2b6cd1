#pragma once

#include <QSqlDatabase>
#include <QString>

#include "database/dbstatus.h"

// Stock movements: the product's one stock row and, for booking in and out,
// its log line, written in one transaction so that stock and log never
// disagree.
class InventoryLedger
{
public:
    enum class Movement { Create, In, Out };

    explicit InventoryLedger(QSqlDatabase connection);

    // delta is added to the stored quantity; a missing stock row is created
    // only for Movement::Create.
    DbStatus apply(int productId, double delta, Movement movement);

    static QString movementTypeText(Movement movement);

private:
    DbStatus writeMovementLog(int productId, double delta, Movement movement,
                              const QString &occurredAt);

    QSqlDatabase m_connection;
};
