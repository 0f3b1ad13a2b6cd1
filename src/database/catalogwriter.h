#pragma once

#include <QSqlDatabase>

#include "database/dbstatus.h"
#include "database/productinput.h"

// The writing side of the catalogue: categories and products. Arguments come
// validated; every step that fails returns the reason and leaves the rows as
// they were.
class CatalogWriter
{
public:
    explicit CatalogWriter(QSqlDatabase connection);

    DbStatus createCategory(const QString &name);
    DbStatus deleteCategory(int categoryId);

    DbStatus createProduct(const ProductInput &input);
    DbStatus updateProduct(int productId, const ProductInput &input);
    DbStatus updateProductCategory(int productId, int categoryId);
    DbStatus updateProductUnitType(int productId, const QString &unitType);
    DbStatus updateProductUnitPrice(int productId, double unitPrice);
    DbStatus updateProductPinyin(int productId, const QString &searchPinyin);
    DbStatus deleteProduct(int productId);

private:
    DbStatus checkCategoryExists(int categoryId);
    // Begin, category check, image copy, statement, commit: the frame shared by
    // createProduct and updateProduct.
    DbStatus writeProduct(int productId, const ProductInput &input);
    // One statement meant to change exactly one row; missingMessage when it
    // changed none.
    DbStatus changeOneRow(const QString &sql, const QVariantMap &values,
                          const QString &failureMessage, const char *warningPrefix,
                          const QString &missingMessage);

    QSqlDatabase m_connection;
};
