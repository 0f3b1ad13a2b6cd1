/*
 * Changes a product's stock and records the change. apply runs in one transaction: it reads the
 * product's stock row, works out and checks the new quantity, and updates or creates the row. For
 * In and Out movements it then writes a log line through Logbook, built from the product's name,
 * unit and price. It commits only when all of that succeeded. Create movements make the stock row,
 * or add to an existing one, and write no log line.
 */
#include "database/inventoryledger.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

#include "database/databasetime.h"
#include "database/logbook.h"
#include "database/sqlstatement.h"
#include "database/sqltransaction.h"

namespace {

// Decimal amounts are not exact in binary: 0.3 - 0.1 - 0.2 comes out just
// below zero, which would refuse a stock-out of exactly the stock shown, and
// 0.1 + 0.2 - 0.3 leaves a speck behind. Nine decimals are far finer than any
// scale reads. Huge amounts hold no such decimals and are left alone, so that
// scaling them cannot overflow.
double settled(double quantity)
{
    // Written as a negated comparison, so NaN, which fails every comparison, and infinities are
    // also passed through untouched; apply's isfinite check then refuses them.
    if (!(std::fabs(quantity) < 1e9))
        return quantity;
    // Worked example: 0.3 - 0.1 - 0.2 is about -2.8e-17, and times 1e9 it is about -2.8e-8. That
    // rounds to -0, and -0 / 1e9 + 0.0 is 0, so the stock-out is allowed and stores 0.
    return std::round(quantity * 1e9) / 1e9 + 0.0; // + 0.0 turns -0 into 0
}

} // namespace

InventoryLedger::InventoryLedger(QSqlDatabase connection)
    : m_connection(std::move(connection))
{
}

QString InventoryLedger::movementTypeText(Movement movement)
{
    switch (movement) {
    case Movement::Create:
        return QStringLiteral("CREATE");
    case Movement::In:
        return QStringLiteral("IN");
    case Movement::Out:
        return QStringLiteral("OUT");
    }
    // Reached only for a value outside the three enumerators; it yields an empty type text.
    return {};
}

DbStatus InventoryLedger::apply(int productId, double delta, Movement movement)
{
    SqlTransaction transaction(m_connection);
    if (!transaction.begin())
        return DbStatus::failure(QStringLiteral("开启库存事务失败: %1").arg(transaction.errorText()));

    QSqlQuery stock(m_connection);
    if (!SqlStatement::run(stock,
                           QStringLiteral("SELECT id, quantity FROM inventory "
                                          "WHERE product_id = :productId"),
                           {{QStringLiteral(":productId"), productId}}))
        return SqlStatement::failure(stock, QStringLiteral("查询库存失败: %1"));

    const bool found = stock.next();
    // With no stock row, the stored quantity reads as 0 and the row id as null; only the Create
    // branch goes on from there.
    const QVariant stockRowId = found ? stock.value(0) : QVariant();
    const double storedQuantity = found ? stock.value(1).toDouble() : 0.0;
    // Releases the read's result before the write statements run on the same connection.
    stock.finish();

    const QString now = DatabaseTime::currentDateTimeText();
    const QString movementType = movementTypeText(movement);
    QSqlQuery write(m_connection);
    if (found) {
        // delta is negative for a stock-out. With stock 5, delta -7 settles to -2 and is refused
        // without writing, while delta -5 leaves 0 and passes.
        const double quantity = settled(storedQuantity + delta);
        if (!std::isfinite(quantity))
            return DbStatus::failure(QStringLiteral("库存数量无效"));
        if (quantity < 0)
            return DbStatus::failure(QStringLiteral("库存不足，无法完成出库"));
        if (!SqlStatement::run(write,
                               QStringLiteral("UPDATE inventory SET quantity = :quantity, "
                                              "last_movement_type = :movementType, "
                                              "updated_at = :updatedAt WHERE id = :id"),
                               {{QStringLiteral(":quantity"), quantity},
                                {QStringLiteral(":movementType"), movementType},
                                {QStringLiteral(":updatedAt"), now},
                                {QStringLiteral(":id"), stockRowId}}))
            return SqlStatement::failure(write, QStringLiteral("更新库存失败: %1"));
    } else if (movement == Movement::Create) {
        // A first stock row starts at delta, or at 0 when delta is zero or negative.
        if (!SqlStatement::run(write,
                               QStringLiteral("INSERT INTO inventory (product_id, quantity, "
                                              "last_movement_type, created_at, updated_at) "
                                              "VALUES (:productId, :quantity, :movementType, "
                                              ":createdAt, :updatedAt)"),
                               {{QStringLiteral(":productId"), productId},
                                {QStringLiteral(":quantity"), delta > 0 ? delta : 0.0},
                                {QStringLiteral(":movementType"), movementType},
                                {QStringLiteral(":createdAt"), now},
                                {QStringLiteral(":updatedAt"), now}}))
            return SqlStatement::failure(write, QStringLiteral("创建库存失败: %1"));
    } else {
        return DbStatus::failure(QStringLiteral("库存记录不存在"));
    }

    // occurredAt is the same text that was written into updated_at, so the log line and the stock
    // row carry one time.
    if (movement != Movement::Create) {
        const DbStatus logged = writeMovementLog(productId, delta, movement, now);
        if (!logged.ok)
            return logged;
    }

    if (!transaction.commit())
        return DbStatus::failure(QStringLiteral("提交库存事务失败: %1").arg(transaction.errorText()));
    return DbStatus::success();
}

DbStatus InventoryLedger::writeMovementLog(int productId, double delta, Movement movement,
                                           const QString &occurredAt)
{
    QSqlQuery product(m_connection);
    if (!SqlStatement::run(product,
                           QStringLiteral("SELECT name, unit_type, unit_price FROM product "
                                          "WHERE id = :id"),
                           {{QStringLiteral(":id"), productId}}))
        return SqlStatement::failure(product, QStringLiteral("查询日志商品信息失败: %1"));
    if (!product.next())
        return DbStatus::failure(QStringLiteral("查询日志商品信息失败: %1").arg(QStringLiteral("商品不存在")));

    LogLine line;
    line.name = product.value(0).toString();
    // Both directions log a positive weight: delta -2.5 with unit price 4 logs weight 2.5 and
    // total 10.
    line.weight = std::fabs(delta);
    line.unit = product.value(1).toString();
    line.unitPrice = product.value(2).toDouble();
    line.totalAmount = line.weight * line.unitPrice;
    // Only In and Out reach here, so every line that is not In is labelled as a stock-out.
    line.type = movement == Movement::In ? QStringLiteral("入库") : QStringLiteral("出库");
    line.occurredAt = occurredAt;
    product.finish();

    QString errorText;
    if (!Logbook(m_connection).insert(line, &errorText))
        return DbStatus::failure(QStringLiteral("写入库存日志失败: %1").arg(errorText));
    return DbStatus::success();
}
