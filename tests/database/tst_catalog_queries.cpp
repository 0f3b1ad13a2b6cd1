/*
 * Checks the catalog queries of the shared local database against one fixture that initTestCase
 * builds: four products, three stock rows and two categories. The product and inventory list calls
 * return a page map. Its Data list holds one map per row, and its Total counts every match
 * regardless of the page window; the two helpers read names and totals from it. Data-driven slots
 * cover keyword matching, paging windows and ordering, and the other slots check row keys,
 * lastError handling and the list of products lacking search text. QtTest runs slots in
 * declaration order on the same data, so the slot that adds a stock row removes it again, and the
 * slot that clears search text is declared last.
 */
#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QScopeGuard>
#include <QtTest>

using namespace DatabaseTestSupport;

namespace {

// Reads one field from each row map in the page's Data list, in row order. A page without Data
// yields an empty list, because a missing QVariant converts to an empty list.
QStringList names(const QVariantMap &page, const QString &key = QStringLiteral("Name"))
{
    QStringList result;
    for (const QVariant &row : page.value(QStringLiteral("Data")).toList())
        result << row.toMap().value(key).toString();
    return result;
}

// A missing Total converts to 0, so such a page reads as having no matches.
int total(const QVariantMap &page)
{
    return page.value(QStringLiteral("Total")).toInt();
}

} // namespace

class CatalogQueriesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void productKeyword_matchesNameSearchTextCodesAndCategory_data();
    void productKeyword_matchesNameSearchTextCodesAndCategory();
    void inventoryKeyword_matchesProductFieldsButNotCategory_data();
    void inventoryKeyword_matchesProductFieldsButNotCategory();
    void keywordWithQuotes_isOnlyEverAValue();
    void paging_windowsAndTotals_data();
    void paging_windowsAndTotals();
    void keywordPaging_pagesThroughMatchesOnly_data();
    void keywordPaging_pagesThroughMatchesOnly();
    void inventoryRows_carryProductDataInProductOrder();
    void stockRows_followProductOrderNotTheirOwnIds();
    void categoryList_sortedAndEmptiesLastError();
    void pagedQueries_leaveLastErrorAsItWas();
    void missingPinyin_listsBlankSearchTextsByIdWithinLimit();

private:
    // Every slot uses this one instance, so the rows created in initTestCase are visible to all of
    // them.
    LocalDatabase &db() { return *LocalDatabase::sharedInstance(); }
    int productId(const QString &name) const
    {
        // Product names are unique in the fixture, so this returns that product's id.
        return scalar(QStringLiteral("SELECT id FROM product WHERE name = :n"), {{QStringLiteral(":n"), name}}).toInt();
    }
};

// Products in list order (sort ascending, then id descending):
//   苹果 (sort 0, 水果), 香蕉 (sort 0, 水果), 西红柿 (sort 1, 蔬菜), 牛奶 (sort 2, none)
void CatalogQueriesTest::initTestCase()
{
    // Called before initialize opens the database, as the other database test also does.
    useApplicationIdentity();
    QVERIFY(db().initialize());
    QVERIFY(db().createCategory(QStringLiteral("水果")));
    QVERIFY(db().createCategory(QStringLiteral("蔬菜")));
    // Ids are read back by name because createCategory only returns success or failure.
    const int fruit = scalar(QStringLiteral("SELECT id FROM category WHERE name = '水果'")).toInt();
    const int vegetable = scalar(QStringLiteral("SELECT id FROM category WHERE name = '蔬菜'")).toInt();
    // Products are created in reverse list order, so ids ascend 牛奶, 西红柿, 香蕉, 苹果. The newer 苹果
    // therefore precedes 香蕉 at equal sort. Category 0 leaves 牛奶 without one, and the last argument
    // is the search text that keyword matching and the missing-pinyin query read.
    QVERIFY(db().createProduct(QStringLiteral("牛奶"), 0, QStringLiteral("盒"), 5, QStringLiteral("M-1"),
                               QStringLiteral("6901"), 2, QString(), QStringLiteral("nn niunai niu nai")));
    QVERIFY(db().createProduct(QStringLiteral("西红柿"), vegetable, QStringLiteral("斤"), 3, QStringLiteral("V_7"),
                               QStringLiteral("6902"), 1, QString(), QStringLiteral("xhs")));
    // 香蕉 has no barcode, and its code F%2 contains a literal percent sign.
    QVERIFY(db().createProduct(QStringLiteral("香蕉"), fruit, QStringLiteral("斤"), 4, QStringLiteral("F%2"),
                               QString(), 0, QString(), QStringLiteral("xj xiangjiao xiang jiao")));
    // 苹果 gets no search text, so it is in the missing-pinyin list from the start.
    QVERIFY(db().createProduct(QStringLiteral("苹果"), fruit, QStringLiteral("斤"), 6.5, QStringLiteral("FA"),
                               QStringLiteral("6903"), 0));
    // 香蕉 gets no stock row, so inventory lists hold three rows.
    for (const char *name : {"牛奶", "西红柿", "苹果"})
        QVERIFY(db().createInventory(productId(QString::fromUtf8(name)), 1));
}

void CatalogQueriesTest::productKeyword_matchesNameSearchTextCodesAndCategory_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");
    // The fixture's full list order, expected whenever the keyword filters nothing out.
    const QStringList all{"苹果", "香蕉", "西红柿", "牛奶"};
    QTest::newRow("empty") << QString() << all;
    QTest::newRow("blanks only") << QStringLiteral("   ") << all;
    QTest::newRow("name substring") << QStringLiteral("红柿") << QStringList{"西红柿"};
    QTest::newRow("trimmed before matching") << QStringLiteral("  红柿 ") << QStringList{"西红柿"};
    QTest::newRow("search text, any ASCII case") << QStringLiteral("XiangJ") << QStringList{"香蕉"};
    QTest::newRow("code") << QStringLiteral("m-1") << QStringList{"牛奶"};
    QTest::newRow("barcode") << QStringLiteral("6903") << QStringList{"苹果"};
    // Matches barcodes 6901, 6902 and 6903 and returns them in list order; 香蕉 has no barcode.
    QTest::newRow("barcode prefix") << QStringLiteral("690") << QStringList{"苹果", "西红柿", "牛奶"};
    QTest::newRow("category name") << QStringLiteral("水果") << QStringList{"苹果", "香蕉"};
    // An inner blank is kept, and no field contains 苹 followed by a space.
    QTest::newRow("Chinese needs the exact substring") << QStringLiteral("苹 果") << QStringList{};
    // % and _ reach LIKE unescaped: % matches every row, and F_ matches FA and F%2 as substrings.
    QTest::newRow("percent is a wildcard") << QStringLiteral("%") << all;
    QTest::newRow("underscore matches one character") << QStringLiteral("F_") << QStringList{"苹果", "香蕉"};
    QTest::newRow("wildcards inside") << QStringLiteral("n%ai") << QStringList{"牛奶"};
    QTest::newRow("no match") << QStringLiteral("zzz") << QStringList{};
}

void CatalogQueriesTest::productKeyword_matchesNameSearchTextCodesAndCategory()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    // The default page holds all four products, so Total equals the row count in every case here.
    const QVariantMap page = db().getProductList(keyword);
    QCOMPARE(names(page), expected);
    QCOMPARE(total(page), expected.size());
}

void CatalogQueriesTest::inventoryKeyword_matchesProductFieldsButNotCategory_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QString() << QStringList{"苹果", "西红柿", "牛奶"};
    // Stock rows are not searched by category name, unlike the product list.
    QTest::newRow("category name") << QStringLiteral("水果") << QStringList{};
    QTest::newRow("search text") << QStringLiteral("NIU") << QStringList{"牛奶"};
    QTest::newRow("code") << QStringLiteral("fa") << QStringList{"苹果"};
    QTest::newRow("barcode") << QStringLiteral("6902") << QStringList{"西红柿"};
    // A product that matches but has no stock row yields nothing.
    QTest::newRow("product without stock row") << QStringLiteral("香蕉") << QStringList{};
}

void CatalogQueriesTest::inventoryKeyword_matchesProductFieldsButNotCategory()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    const QVariantMap page = db().getInventoryList(keyword);
    QCOMPARE(names(page, QStringLiteral("ProductName")), expected);
    QCOMPARE(total(page), expected.size());
}

void CatalogQueriesTest::keywordWithQuotes_isOnlyEverAValue()
{
    // Each keyword contains quotes. Zero totals show it was matched as a plain value, and the
    // final count of four shows the product table is intact.
    for (const QString &keyword : {QStringLiteral("' OR '1'='1"), QStringLiteral("'); DROP TABLE product; --")}) {
        QCOMPARE(total(db().getProductList(keyword)), 0);
        QCOMPARE(total(db().getInventoryList(keyword)), 0);
    }
    QCOMPARE(total(db().getProductList()), 4);
}

void CatalogQueriesTest::paging_windowsAndTotals_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first page") << 0 << 2 << QStringList{"苹果", "香蕉"};
    QTest::newRow("second page") << 1 << 2 << QStringList{"西红柿", "牛奶"};
    QTest::newRow("partial last page") << 1 << 3 << QStringList{"牛奶"};
    QTest::newRow("past the end") << 5 << 2 << QStringList{};
    // A negative index is treated as 0, so the first three products come back.
    QTest::newRow("negative index is the first page") << -4 << 3 << QStringList{"苹果", "香蕉", "西红柿"};
    // Size 0 becomes 1, so index 2 is the third product, 西红柿.
    QTest::newRow("page size 0 means one row") << 2 << 0 << QStringList{"西红柿"};
    QTest::newRow("negative page size means one row") << 0 << -10 << QStringList{"苹果"};
    // 2^30 × 8 overflows 32 bits; a wrapped offset would show the first page.
    QTest::newRow("offset beyond 32 bits") << (1 << 30) << 8 << QStringList{};
    // INT_MAX for both puts the offset far past four rows: the page is empty, while Total still
    // reports 4.
    QTest::newRow("largest index and size") << std::numeric_limits<int>::max()
                                            << std::numeric_limits<int>::max() << QStringList{};
}

void CatalogQueriesTest::paging_windowsAndTotals()
{
    QFETCH(int, pageIndex);
    QFETCH(int, pageSize);
    QFETCH(QStringList, expected);
    // Comparing with the previous text, not with an empty one, checks that out-of-range paging
    // leaves lastError untouched whatever earlier slots set.
    const QString errorBefore = db().lastError();
    const QVariantMap page = db().getProductList(QString(), pageIndex, pageSize);
    QCOMPARE(names(page), expected);
    QCOMPARE(total(page), 4);
    QCOMPARE(db().lastError(), errorBefore);
}

void CatalogQueriesTest::keywordPaging_pagesThroughMatchesOnly_data()
{
    QTest::addColumn<bool>("stockRows");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedTotal");
    // "690" is in three barcodes, "f" in two codes.
    QTest::newRow("products, first page") << false << QStringLiteral("690") << 0 << 2
                                          << QStringList{"苹果", "西红柿"} << 3;
    QTest::newRow("products, second page") << false << QStringLiteral("690") << 1 << 2 << QStringList{"牛奶"} << 3;
    // " F " trims to F and matches codes FA and F%2. Size 0 gives one row per page, so index 1 is
    // the second match, 香蕉.
    QTest::newRow("products, one per page") << false << QStringLiteral(" F ") << 1 << 0 << QStringList{"香蕉"} << 2;
    QTest::newRow("products, past the end") << false << QStringLiteral("690") << 2 << 2 << QStringList{} << 3;
    QTest::newRow("stock rows, first page") << true << QStringLiteral("690") << 0 << 2
                                            << QStringList{"苹果", "西红柿"} << 3;
    QTest::newRow("stock rows, second page") << true << QStringLiteral("690") << 1 << 2 << QStringList{"牛奶"} << 3;
    // xhs matches only 西红柿's search text, and index -1 falls back to page 0.
    QTest::newRow("stock rows, negative index") << true << QStringLiteral("xhs") << -1 << 5
                                                << QStringList{"西红柿"} << 1;
}

void CatalogQueriesTest::keywordPaging_pagesThroughMatchesOnly()
{
    QFETCH(bool, stockRows);
    QFETCH(QString, keyword);
    QFETCH(int, pageIndex);
    QFETCH(int, pageSize);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedTotal);
    const QVariantMap page = stockRows ? db().getInventoryList(keyword, pageIndex, pageSize)
                                       : db().getProductList(keyword, pageIndex, pageSize);
    QCOMPARE(names(page, stockRows ? QStringLiteral("ProductName") : QStringLiteral("Name")), expected);
    QCOMPARE(total(page), expectedTotal);
}

void CatalogQueriesTest::inventoryRows_carryProductDataInProductOrder()
{
    // Stock rows follow product order, so the first row is 苹果 even though its stock row was
    // created last.
    const QVariantList rows = db().getInventoryList(QString(), 0, 2).value(QStringLiteral("Data")).toList();
    QCOMPARE(rows.size(), 2);
    const QVariantMap apple = rows.first().toMap();
    // QVariantMap::keys() is sorted, so this alphabetical list pins the exact set of fields in a
    // stock row.
    QCOMPARE(apple.keys(), QStringList({"Code", "CreatedAt", "Id", "ImgUrl", "LastMovementType", "ProductId",
                                        "ProductName", "Quantity", "UnitPrice", "UnitType", "UpdatedAt"}));
    QCOMPARE(apple.value(QStringLiteral("ProductId")).toInt(), productId(QStringLiteral("苹果")));
    QCOMPARE(apple.value(QStringLiteral("UnitType")).toString(), QStringLiteral("斤"));
    QCOMPARE(apple.value(QStringLiteral("UnitPrice")).toDouble(), 6.5);
    QCOMPARE(apple.value(QStringLiteral("Code")).toString(), QStringLiteral("FA"));
    QCOMPARE(apple.value(QStringLiteral("Quantity")).toInt(), 1);
    // A freshly created stock row reports CREATE as its last movement and has equal timestamps.
    QCOMPARE(apple.value(QStringLiteral("LastMovementType")).toString(), QStringLiteral("CREATE"));
    QCOMPARE(apple.value(QStringLiteral("CreatedAt")), apple.value(QStringLiteral("UpdatedAt")));
}

void CatalogQueriesTest::stockRows_followProductOrderNotTheirOwnIds()
{
    // 香蕉 is older than 苹果 (same sort value) but gets the newest stock row.
    const int banana = productId(QStringLiteral("香蕉"));
    QVERIFY(db().createInventory(banana));
    // The guard deletes the extra row when the slot returns, even after a failed QCOMPARE, so
    // later slots still see three stock rows.
    const auto removeBananaStock = qScopeGuard([banana] {
        execute(QStringLiteral("DELETE FROM inventory WHERE product_id = %1").arg(banana));
    });
    // 香蕉 sits between 苹果 and 西红柿 as in the product list, although its stock row has the highest
    // id.
    QCOMPARE(names(db().getInventoryList(), QStringLiteral("ProductName")),
             QStringList({"苹果", "香蕉", "西红柿", "牛奶"}));
}

void CatalogQueriesTest::categoryList_sortedAndEmptiesLastError()
{
    QVERIFY(!db().createCategory(QString())); // leaves a text in lastError
    const QVariantList rows = db().getCategoryList();
    // A successful getCategoryList clears the text left by the failed create.
    QVERIFY(db().lastError().isEmpty());
    QCOMPARE(rows.size(), 2);
    // Equal sort values: the newer category first.
    QCOMPARE(rows.at(0).toMap().value(QStringLiteral("Name")).toString(), QStringLiteral("蔬菜"));
    QCOMPARE(rows.at(1).toMap().value(QStringLiteral("Name")).toString(), QStringLiteral("水果"));
    // Sorted key order, as with the stock row above.
    QCOMPARE(rows.at(0).toMap().keys(), QStringList({"CreatedAt", "Id", "Name", "Sort"}));
}

void CatalogQueriesTest::pagedQueries_leaveLastErrorAsItWas()
{
    // Id 0 is rejected and sets the message compared below; the two list calls in between must not
    // replace or clear it.
    QVERIFY(!db().deleteProduct(0));
    QCOMPARE(total(db().getProductList()), 4);
    QCOMPARE(total(db().getInventoryList()), 3);
    QCOMPARE(db().lastError(), QStringLiteral("无效的商品 ID"));
}

void CatalogQueriesTest::missingPinyin_listsBlankSearchTextsByIdWithinLimit()
{
    // Whitespace-only search text counts as missing, just like 苹果's unset one.
    QVERIFY(execute(QStringLiteral("UPDATE product SET pinyin = '   ' WHERE name = '西红柿'")));
    QStringList missing;
    for (const QVariant &row : db().getProductsMissingPinyin())
        missing << row.toMap().value(QStringLiteral("Name")).toString();
    QCOMPARE(missing, QStringList({"西红柿", "苹果"})); // ascending id
    // A limit of 0 or below still returns one row.
    QCOMPARE(db().getProductsMissingPinyin(0).size(), 1);
    QCOMPARE(db().getProductsMissingPinyin(-5).size(), 1);
    QCOMPARE(db().getProductsMissingPinyin(0).first().toMap().keys(), QStringList({"Id", "Name"}));

    // Setting text drops 西红柿 from the list, and clearing it with an empty string brings it back.
    QVERIFY(db().updateProductPinyin(productId(QStringLiteral("西红柿")), QStringLiteral("XHS")));
    QCOMPARE(db().getProductsMissingPinyin().size(), 1);
    QVERIFY(db().updateProductPinyin(productId(QStringLiteral("西红柿")), QString()));
    QCOMPARE(db().getProductsMissingPinyin().size(), 2);
}

// Runs the slots with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(CatalogQueriesTest)
#include "tst_catalog_queries.moc"
