/*
 * Writes categories and products on the connection it is given and reports each outcome as a
 * DbStatus whose error is a reason for the user. Single-field changes and deletions all go through
 * changeOneRow, which runs one statement and turns zero changed rows into a not-found reason.
 * Creating and updating a whole product share writeProduct. It wraps the category check, the image
 * copy and the statement in one transaction and commits only when every step succeeded; any early
 * return leaves it uncommitted.
 */
#include "database/catalogwriter.h"

#include "database/databasetime.h"
#include "database/productimagestore.h"
#include "database/sqlstatement.h"
#include "database/sqltransaction.h"

namespace {

// The reason shared by every product statement that matched no row.
const QString productMissing = QStringLiteral("商品不存在或已删除");

// The bindings that both the INSERT and the UPDATE of writeProduct use; each branch adds its own
// extra placeholder, :createdAt or :id.
QVariantMap productValues(const ProductInput &input, const QString &imageUrl)
{
    return {
        {QStringLiteral(":categoryId"), input.boundCategoryId()},
        {QStringLiteral(":name"), input.name},
        {QStringLiteral(":pinyin"), input.searchPinyin},
        {QStringLiteral(":code"), input.code},
        {QStringLiteral(":barcode"), input.barcode},
        {QStringLiteral(":imgUrl"), imageUrl},
        {QStringLiteral(":unitType"), input.unitType},
        {QStringLiteral(":unitPrice"), input.unitPrice},
        {QStringLiteral(":sort"), input.sort},
    };
}

} // namespace

CatalogWriter::CatalogWriter(QSqlDatabase connection)
    : m_connection(std::move(connection))
{
}

DbStatus CatalogWriter::createCategory(const QString &name)
{
    QSqlQuery query(m_connection);
    // The unique index on category.name makes a second category with the same name fail here, with
    // the driver's text in the reason.
    if (!SqlStatement::run(query,
                           QStringLiteral("INSERT INTO category (name, sort, created_at) "
                                          "VALUES (:name, 0, :createdAt)"),
                           {{QStringLiteral(":name"), name},
                            {QStringLiteral(":createdAt"), DatabaseTime::currentDateTimeText()}}))
        return SqlStatement::failure(query, QStringLiteral("创建分类失败: %1"),
                                     "LocalDatabase createCategory failed:");
    return DbStatus::success();
}

DbStatus CatalogWriter::deleteCategory(int categoryId)
{
    return changeOneRow(QStringLiteral("DELETE FROM category WHERE id = :id"),
                        {{QStringLiteral(":id"), categoryId}}, QStringLiteral("删除分类失败: %1"),
                        "LocalDatabase deleteCategory failed:",
                        QStringLiteral("分类不存在或已删除"));
}

DbStatus CatalogWriter::checkCategoryExists(int categoryId)
{
    QSqlQuery query(m_connection);
    if (!SqlStatement::run(query, QStringLiteral("SELECT COUNT(*) FROM category WHERE id = :id"),
                           {{QStringLiteral(":id"), categoryId}})
        || !query.next())
        return SqlStatement::failure(query, QStringLiteral("查询分类失败: %1"));
    // COUNT(*) on the primary key is 0 or 1; 0 gives a reason of its own instead of letting the
    // later write fail.
    if (query.value(0).toLongLong() == 0)
        return DbStatus::failure(QStringLiteral("所属分类不存在"));
    return DbStatus::success();
}

DbStatus CatalogWriter::createProduct(const ProductInput &input)
{
    return writeProduct(0, input);
}

DbStatus CatalogWriter::updateProduct(int productId, const ProductInput &input)
{
    return writeProduct(productId, input);
}

DbStatus CatalogWriter::writeProduct(int productId, const ProductInput &input)
{
    SqlTransaction transaction(m_connection);
    if (!transaction.begin())
        return DbStatus::failure(QStringLiteral("开启商品事务失败: %1").arg(transaction.errorText()));

    // Checked inside the transaction, so the category read and the product write belong to the
    // same transaction; products without a category skip the check.
    if (input.hasCategory()) {
        const DbStatus category = checkCategoryExists(input.categoryId);
        if (!category.ok)
            return category;
    }

    QString imageUrl;
    // The URL the copy yields is what img_url stores; a failed copy ends the write before any
    // product statement runs.
    const DbStatus image = ProductImageStore::copyProductImage(input.imageSourcePath, &imageUrl);
    if (!image.ok)
        return image;

    QVariantMap values = productValues(input, imageUrl);
    QSqlQuery query(m_connection);
    // productId 0 selects the INSERT; any other id selects the UPDATE of that row.
    const bool creating = productId == 0;
    if (creating) {
        values.insert(QStringLiteral(":createdAt"), DatabaseTime::currentDateTimeText());
        // The INSERT sets tag to empty, and the UPDATE leaves tag out, so updateProduct never
        // changes it; likewise created_at is only set on insert. A non-empty code or barcode equal
        // to another product's breaks a unique index and fails here.
        if (!SqlStatement::run(
                    query,
                    QStringLiteral("INSERT INTO product (category_id, name, pinyin, code, barcode, "
                                   "img_url, unit_type, unit_price, tag, sort, created_at) "
                                   "VALUES (:categoryId, :name, :pinyin, :code, :barcode, :imgUrl, "
                                   ":unitType, :unitPrice, '', :sort, :createdAt)"),
                    values))
            return SqlStatement::failure(query, QStringLiteral("创建商品失败: %1"),
                                         "LocalDatabase createProduct failed:");
    } else {
        values.insert(QStringLiteral(":id"), productId);
        if (!SqlStatement::run(
                    query,
                    QStringLiteral("UPDATE product SET category_id = :categoryId, name = :name, "
                                   "pinyin = :pinyin, code = :code, barcode = :barcode, "
                                   "img_url = :imgUrl, unit_type = :unitType, "
                                   "unit_price = :unitPrice, sort = :sort WHERE id = :id"),
                    values))
            return SqlStatement::failure(query, QStringLiteral("更新商品失败: %1"),
                                         "LocalDatabase updateProduct failed:");
        // An UPDATE that matches no id is not an SQL error, so a deleted or unknown product is
        // caught by the row count.
        if (query.numRowsAffected() < 1)
            return DbStatus::failure(productMissing);
    }

    if (!transaction.commit())
        return DbStatus::failure(QStringLiteral("提交商品事务失败: %1").arg(transaction.errorText()));
    return DbStatus::success();
}

DbStatus CatalogWriter::updateProductCategory(int productId, int categoryId)
{
    // Checked first so that a missing category gives its own reason; a missing product then gives
    // productMissing.
    const DbStatus category = checkCategoryExists(categoryId);
    if (!category.ok)
        return category;
    return changeOneRow(
            QStringLiteral("UPDATE product SET category_id = :categoryId WHERE id = :id"),
            {{QStringLiteral(":categoryId"), categoryId}, {QStringLiteral(":id"), productId}},
            QStringLiteral("更新商品分类失败: %1"), "LocalDatabase updateProductCategory failed:",
            productMissing);
}

DbStatus CatalogWriter::updateProductUnitType(int productId, const QString &unitType)
{
    return changeOneRow(
            QStringLiteral("UPDATE product SET unit_type = :unitType WHERE id = :id"),
            {{QStringLiteral(":unitType"), unitType}, {QStringLiteral(":id"), productId}},
            QStringLiteral("更新商品单位失败: %1"), "LocalDatabase updateProductUnitType failed:",
            productMissing);
}

DbStatus CatalogWriter::updateProductUnitPrice(int productId, double unitPrice)
{
    return changeOneRow(
            QStringLiteral("UPDATE product SET unit_price = :unitPrice WHERE id = :id"),
            {{QStringLiteral(":unitPrice"), unitPrice}, {QStringLiteral(":id"), productId}},
            QStringLiteral("更新商品单价失败: %1"), "LocalDatabase updateProductUnitPrice failed:",
            productMissing);
}

DbStatus CatalogWriter::updateProductPinyin(int productId, const QString &searchPinyin)
{
    return changeOneRow(
            QStringLiteral("UPDATE product SET pinyin = :pinyin WHERE id = :id"),
            {{QStringLiteral(":pinyin"), searchPinyin}, {QStringLiteral(":id"), productId}},
            QStringLiteral("更新商品拼音失败: %1"), "LocalDatabase updateProductPinyin failed:",
            productMissing);
}

DbStatus CatalogWriter::deleteProduct(int productId)
{
    return changeOneRow(QStringLiteral("DELETE FROM product WHERE id = :id"),
                        {{QStringLiteral(":id"), productId}},
                        QStringLiteral("删除商品失败: %1"), "LocalDatabase deleteProduct failed:",
                        productMissing);
}

// SQLite counts each row an UPDATE matched, even when the new value equals the old one. So setting
// a price of 5 on a product already at 5 still reports 1 row and succeeds; only an id that matches
// nothing gives missingMessage.
DbStatus CatalogWriter::changeOneRow(const QString &sql, const QVariantMap &values,
                                     const QString &failureMessage, const char *warningPrefix,
                                     const QString &missingMessage)
{
    QSqlQuery query(m_connection);
    if (!SqlStatement::run(query, sql, values))
        return SqlStatement::failure(query, failureMessage, warningPrefix);
    if (query.numRowsAffected() < 1)
        return DbStatus::failure(missingMessage);
    return DbStatus::success();
}
