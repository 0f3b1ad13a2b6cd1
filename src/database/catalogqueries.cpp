/*
 * Runs the catalogue's read queries on one database connection: categories, products, inventory
 * and products without pinyin. Each outcome is reported through the DbStatus the caller passes.
 * Product and inventory lists share one keyword filter and one order, and are paged through
 * PagedQuery with a count query and a LIMIT/OFFSET query. For products, a PageContinuation
 * remembers the last page read and the DataStamp at that time. When the next page is asked for and
 * the stamp is unchanged, continueProductPage reads on from the last row instead of counting and
 * skipping again.
 */
#include "database/catalogqueries.h"

#include "database/datastamp.h"
#include "database/pagecontinuation.h"
#include "database/pagedquery.h"
#include "database/sqlrows.h"
#include "database/sqlstatement.h"

namespace {

// "%" and "_" in a keyword stay LIKE wildcards on purpose: operators use them
// to search loosely. The keyword is still only ever a bound value.
const QString productFilter = QStringLiteral(
        " FROM product p LEFT JOIN category c ON c.id = p.category_id"
        " WHERE (:keyword = '' OR p.name LIKE :pattern OR p.pinyin LIKE :pattern"
        " OR p.code LIKE :pattern OR p.barcode LIKE :pattern OR c.name LIKE :pattern)");

const QString productColumns = QStringLiteral(
        "SELECT p.id AS Id, p.category_id AS CategoryId, COALESCE(c.name, '') AS CategoryName, "
        "p.name AS Name, p.pinyin AS Pinyin, p.code AS Code, p.barcode AS Barcode, "
        "p.img_url AS ImgUrl, p.unit_type AS UnitType, p.unit_price AS UnitPrice, p.tag AS Tag, "
        "p.sort AS Sort, p.created_at AS CreatedAt");

// Same keyword test as for products, but without the category name, since no category is joined.
const QString inventoryFilter = QStringLiteral(
        " FROM inventory i JOIN product p ON p.id = i.product_id"
        " WHERE (:keyword = '' OR p.name LIKE :pattern OR p.pinyin LIKE :pattern"
        " OR p.code LIKE :pattern OR p.barcode LIKE :pattern)");

// The order that each continuation step reproduces: sort ascending, then id descending, so larger
// ids come first within one sort value.
const QString pageOrder = QStringLiteral(" ORDER BY p.sort ASC, p.id DESC LIMIT :limit OFFSET :offset");

} // namespace

CatalogQueries::CatalogQueries(QSqlDatabase connection)
    : m_connection(std::move(connection))
{
}

QVariantList CatalogQueries::categoryList(DbStatus *status)
{
    QSqlQuery query(m_connection);
    query.setForwardOnly(true);
    // On failure the list is empty and *status carries the error. On success *status is reset, so
    // it keeps no earlier failure.
    if (!query.exec(QStringLiteral("SELECT id AS Id, name AS Name, sort AS Sort, "
                                   "created_at AS CreatedAt FROM category "
                                   "ORDER BY sort ASC, id DESC"))) {
        *status = SqlStatement::failure(query, QStringLiteral("查询分类失败: %1"),
                                        "LocalDatabase getCategoryList failed:");
        return {};
    }
    *status = DbStatus::success();
    return SqlRows::allRows(query);
}

QVariantList CatalogQueries::productsMissingPinyin(int limit, DbStatus *status)
{
    QSqlQuery query(m_connection);
    query.setForwardOnly(true);
    // A limit below 1 is raised to 1. A pinyin that is NULL, empty or only spaces counts as
    // missing.
    if (!SqlStatement::run(query,
                           QStringLiteral("SELECT id AS Id, name AS Name FROM product "
                                          "WHERE TRIM(COALESCE(pinyin, '')) = '' "
                                          "ORDER BY id ASC LIMIT :limit"),
                           {{QStringLiteral(":limit"), limit >= 1 ? limit : 1}})) {
        *status = SqlStatement::failure(query, QStringLiteral("查询缺失拼音商品失败: %1"),
                                        "LocalDatabase getProductsMissingPinyin failed:");
        return {};
    }
    *status = DbStatus::success();
    return SqlRows::allRows(query);
}

QVariantMap CatalogQueries::productPage(const QString &keyword, int pageIndex, int pageSize,
                                        PageContinuation *continuation, DbStatus *status)
{
    // Built once, on the first call.
    static const QString countSql = QStringLiteral("SELECT COUNT(*)") + productFilter;
    static const QString pageSql = productColumns + productFilter + pageOrder;
    // Trimmed once here so the continuation compares and remembers the same keyword that
    // keywordPage searches for. For example, " tea " becomes "tea", with pattern "%tea%".
    const QString trimmed = keyword.trimmed();
    const PageWindow window = PageWindow::of(pageIndex, pageSize);

    // The page right after the remembered one goes on from its last row, as
    // long as nothing has been written since that page was read; the stamp
    // is read again afterwards, so that a write from another process during
    // the read is noticed too. The page is then exactly the one LIMIT and
    // OFFSET would give, and the count is still the remembered one.
    if (continuation->follows(trimmed, window, DataStamp::of(m_connection))) {
        QVariantMap page;
        // A failed statement or a changed stamp falls through to the full count and offset query
        // below.
        if (continueProductPage(trimmed, *continuation, window.limit, &page)) {
            const DataStamp after = DataStamp::of(m_connection);
            if (continuation->follows(trimmed, window, after)) {
                *status = DbStatus::success();
                continuation->remember(trimmed, window, page, after);
                return page;
            }
        }
    }

    const DataStamp before = DataStamp::of(m_connection);
    const QVariantMap page = keywordPage(countSql, pageSql, trimmed, pageIndex, pageSize, status);
    const DataStamp after = DataStamp::of(m_connection);
    // A failed read, or a write seen during it, makes the continuation forget, so the next page is
    // read by offset again.
    if (status->ok && before.sameAs(after))
        continuation->remember(trimmed, window, page, after);
    else
        continuation->forget();
    return page;
}

// The rows after the remembered last one in the list's order: first those of
// the same sort key with a smaller id, then those of a greater sort key. Each
// statement is a range of the (sort, id) index, however many rows come before.
bool CatalogQueries::continueProductPage(const QString &keyword, const PageContinuation &from,
                                         int limit, QVariantMap *page)
{
    static const QString sameSortSql = productColumns + productFilter
            + QStringLiteral(" AND p.sort = :sort AND p.id < :id ORDER BY p.id DESC LIMIT :limit");
    static const QString laterSortSql = productColumns + productFilter
            + QStringLiteral(" AND p.sort > :sort ORDER BY p.sort ASC, p.id DESC LIMIT :limit");
    // :sort and :id hold the last row of the remembered page. The total comes from the
    // continuation rather than being counted again.
    QVariantMap values{
        {QStringLiteral(":keyword"), keyword},
        {QStringLiteral(":pattern"), QStringLiteral("%%1%").arg(keyword)},
        {QStringLiteral(":sort"), from.lastSort()},
        {QStringLiteral(":id"), from.lastId()},
        {QStringLiteral(":limit"), limit},
    };
    QSqlQuery sameSort(m_connection);
    sameSort.setForwardOnly(true);
    if (!SqlStatement::run(sameSort, sameSortSql, values))
        return false;
    QVariantList rows = SqlRows::allRows(sameSort);
    // Example: limit 20, last row at sort 5, id 40. The first query returns up to 20 rows of sort
    // 5 with id below 40; if it finds 7, the second asks for 13 rows with sort above 5.
    if (rows.size() < limit) {
        // laterSortSql has no :id placeholder, so that binding is dropped.
        values.remove(QStringLiteral(":id"));
        values.insert(QStringLiteral(":limit"), limit - int(rows.size()));
        QSqlQuery laterSort(m_connection);
        laterSort.setForwardOnly(true);
        if (!SqlStatement::run(laterSort, laterSortSql, values))
            return false;
        rows += SqlRows::allRows(laterSort);
    }
    *page = {{QStringLiteral("Total"), from.total()}, {QStringLiteral("Data"), rows}};
    return true;
}

QVariantMap CatalogQueries::inventoryPage(const QString &keyword, int pageIndex, int pageSize,
                                          DbStatus *status)
{
    static const QString countSql = QStringLiteral("SELECT COUNT(*)") + inventoryFilter;
    static const QString pageSql =
            QStringLiteral("SELECT i.id AS Id, i.product_id AS ProductId, p.name AS ProductName, "
                           "p.unit_type AS UnitType, p.unit_price AS UnitPrice, p.code AS Code, "
                           "p.img_url AS ImgUrl, i.quantity AS Quantity, "
                           "i.last_movement_type AS LastMovementType, "
                           "i.created_at AS CreatedAt, i.updated_at AS UpdatedAt")
            + inventoryFilter + pageOrder;
    // Inventory has no continuation: every page is a count query plus an offset query.
    return keywordPage(countSql, pageSql, keyword, pageIndex, pageSize, status);
}

QVariantMap CatalogQueries::keywordPage(const QString &countSql, const QString &pageSql,
                                        const QString &keyword, int pageIndex, int pageSize,
                                        DbStatus *status)
{
    const QString trimmed = keyword.trimmed();
    // An empty keyword makes :keyword = '' true, so every row matches. Otherwise each searched
    // column is tested against %keyword%.
    const QVariantMap filter{
        {QStringLiteral(":keyword"), trimmed},
        {QStringLiteral(":pattern"), QStringLiteral("%%1%").arg(trimmed)},
    };
    return PagedQuery::run(m_connection, countSql, pageSql, filter,
                           PageWindow::of(pageIndex, pageSize), QStringLiteral("查询总数失败: %1"),
                           QStringLiteral("查询列表失败: %1"), true, status);
}
