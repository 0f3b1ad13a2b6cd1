/*
 * Checks LocalDatabase::getProductList paging against the sqlite3 tool over a catalogue of 10,000
 * products. expectedIds runs the same join, filter and ORDER BY (sort ascending, then id
 * descending) through sqlite3 to give the reference id list. readPage and readPagesFrom collect
 * each page's Id column together with its Total. initTestCase fills the catalogue once and keeps a
 * snapshot, and init refills whenever an earlier case changed the rows, so every case starts from
 * that snapshot. The cases compare whole page runs, runs split by a change made through the
 * service or through a separate sqlite3 process, two queries read in turns, repeated page reads
 * and the plan of the list statement.
 */
#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QtTest>

#include <functional>

using namespace DatabaseTestSupport;

// Reading the product list page after page over 10,000 products, as the
// picker does: the pages put together are the list in the order sqlite3 gives
// for the same filter, also when products are added, removed or moved
// between two page reads, by this process or by another one.

namespace {

// Large enough that each keyword in the paging rows matches more than two pages, which
// pagesTogether asserts rather than assumes.
constexpr int CatalogueSize = 10000;

// The filter of the product list for a keyword, written out for sqlite3.
QString matchingIdsSql(const QString &keyword)
{
    // With no keyword there is no WHERE clause; otherwise the keyword becomes one %keyword%
    // pattern tested against name, pinyin, code, barcode and the category name, so a category
    // keyword matches every product of that category.
    const QString where = keyword.isEmpty()
            ? QString()
            : QStringLiteral(" WHERE p.name LIKE '%1' OR p.pinyin LIKE '%1' OR p.code LIKE '%1' "
                             "OR p.barcode LIKE '%1' OR c.name LIKE '%1'")
                      .arg(QStringLiteral("%") + keyword + QStringLiteral("%"));
    // The LEFT JOIN keeps products that have no category, and the ORDER BY is the order the
    // concatenated pages must reproduce.
    return QStringLiteral("SELECT p.id FROM product p LEFT JOIN category c ON c.id = p.category_id")
            + where + QStringLiteral(" ORDER BY p.sort ASC, p.id DESC;");
}

QStringList expectedIds(const QString &keyword)
{
    // The helper's output is split at newlines with empty parts dropped, so a filter with no
    // matches gives an empty list.
    return sqlite3(LocalDatabase::sharedInstance()->databasePath(), matchingIdsSql(keyword))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One page as the service returns it; readPage always overwrites total, and a missing Total field
// reads as 0.
struct Page
{
    QStringList ids;
    int total = -1;
};

Page readPage(const QString &keyword, int pageIndex, int pageSize)
{
    // The result map carries the count under Total and the rows under Data, each row a map whose
    // Id is read as text.
    const QVariantMap result = LocalDatabase::sharedInstance()->getProductList(keyword, pageIndex, pageSize);
    Page page;
    page.total = result.value(QStringLiteral("Total")).toInt();
    for (const QVariant &row : result.value(QStringLiteral("Data")).toList())
        page.ids << row.toMap().value(QStringLiteral("Id")).toString();
    return page;
}

// Pages from firstPage on until one holds fewer than pageSize rows; each
// page's Total must be total.
QStringList readPagesFrom(const QString &keyword, int firstPage, int pageSize, int total)
{
    QStringList ids;
    // The loop stops at the first short page, so an exact multiple reads one extra empty page:
    // 10,000 ids in pages of 200 read pages 0 to 50, and page 50 holds no rows.
    for (int index = firstPage;; ++index) {
        const Page page = readPage(keyword, index, pageSize);
        // A wrong Total on any page makes the whole result empty, so the caller's comparison
        // fails; the warning names the page and both counts.
        if (page.total != total) {
            qWarning() << "page" << index << "Total" << page.total << "expected" << total;
            return {};
        }
        ids += page.ids;
        if (page.ids.size() < pageSize)
            return ids;
    }
}

using Change = std::function<bool()>;

bool runSqlite3(const QString &sql)
{
    // The helper reports failure only as text starting with "sqlite3 failed", so any other output
    // counts as success.
    return !sqlite3(LocalDatabase::sharedInstance()->databasePath(), sql).startsWith(QStringLiteral("sqlite3 failed"));
}

} // namespace

// Lets the std::function be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Change)

class ProductPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pagesTogether_areTheListInSqlOrder_data();
    void pagesTogether_areTheListInSqlOrder();
    void changeBetweenPages_laterPagesFollowTheChangedList_data();
    void changeBetweenPages_laterPagesFollowTheChangedList();
    void interleavedQueries_eachKeepsItsOrder();
    void samePageTwice_givesTheSameRows();
    void listOrder_comesFromItsIndexWithoutSorting();

private:
    // Product rows right after the first fill; init compares against it to decide whether a refill
    // is needed.
    QStringList m_snapshot;
};

void ProductPagesTest::initTestCase()
{
    // The identity is set before initialize(), and the count check makes sure fillCatalogue
    // produced exactly CatalogueSize rows before the snapshot is taken.
    useApplicationIdentity();
    QVERIFY(LocalDatabase::sharedInstance()->initialize());
    QVERIFY(fillCatalogue(CatalogueSize));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM product")).toInt(), CatalogueSize);
    m_snapshot = snapshot();
}

// Every case starts from the same 10,000 products.
void ProductPagesTest::init()
{
    // Refilling only when the rows differ limits the 10,000 inserts to cases after a change; the
    // comparison that follows fails the case if the refill did not restore the same rows.
    if (snapshot() != m_snapshot)
        QVERIFY(fillCatalogue(CatalogueSize));
    QCOMPARE(snapshot(), m_snapshot);
}

void ProductPagesTest::pagesTogether_areTheListInSqlOrder_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("pageSize");
    QTest::newRow("whole catalogue, pages of 200") << QString() << 200;
    // 333 does not divide 10,000, so page 30 is short with 10 rows and ends the read; 7 produces
    // many small pages.
    QTest::newRow("whole catalogue, pages of 333") << QString() << 333;
    QTest::newRow("pinyin keyword, pages of 200") << QStringLiteral("pg") << 200;
    QTest::newRow("category keyword, pages of 200") << QStringLiteral("蔬菜") << 200;
    QTest::newRow("code keyword, pages of 7") << QStringLiteral("C99") << 7;
}

void ProductPagesTest::pagesTogether_areTheListInSqlOrder()
{
    QFETCH(QString, keyword);
    QFETCH(int, pageSize);
    const QStringList expected = expectedIds(keyword);
    // The run must cross at least two page boundaries, so the check cannot pass on a single page.
    QVERIFY(expected.size() > 2 * pageSize);
    // Every page's Total must equal the sqlite3 count for the same filter.
    QCOMPARE(readPagesFrom(keyword, 0, pageSize, int(expected.size())), expected);
}

void ProductPagesTest::changeBetweenPages_laterPagesFollowTheChangedList_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<Change>("change");
    LocalDatabase *database = LocalDatabase::sharedInstance();
    // Sort 0 and the newest id: the new product heads the list.
    const Change addHere = [database] {
        return database->createProduct(QStringLiteral("新品"), 1, QStringLiteral("斤"), 2, QString(),
                                       QString(), 0, QString(), QStringLiteral("pg xinpin"));
    };
    const Change removeHere = [database] {
        // The highest id among sort-0 products is the first of them in list order, since ties on
        // sort go newest id first.
        return database->deleteProduct(scalar(QStringLiteral("SELECT MAX(id) FROM product WHERE sort = 0")).toInt());
    };
    const Change moveHere = [] {
        // Changes sort through the test helper rather than the service, putting id 4900 behind
        // every product of lower sort.
        return execute(QStringLiteral("UPDATE product SET sort = 9 WHERE id = 4900"));
    };
    // Moves product 4999 to category 2, which the category-search row expects to change that
    // search's matches.
    const Change recategoriseHere = [database] { return database->updateProductCategory(4999, 2); };
    const Change addElsewhere = [] {
        // Runs in a separate sqlite3 process; sort 0 and a pinyin containing "pg" put the new row
        // in both the whole list and the "pg" search.
        return runSqlite3(QStringLiteral("INSERT INTO product (category_id, name, pinyin, unit_type, sort) "
                                         "VALUES (2, '外来', 'pg wailai', '斤', 0);"));
    };
    const Change removeElsewhere = [] {
        return runSqlite3(QStringLiteral("DELETE FROM product WHERE id = 4998;"));
    };
    // The control row: its list must stay equal, so the check that the list changed is skipped for
    // it by tag.
    const Change nothing = [] { return true; };
    QTest::newRow("added by the service") << QString() << addHere;
    QTest::newRow("removed by the service") << QString() << removeHere;
    QTest::newRow("moved to the end by the service") << QString() << moveHere;
    QTest::newRow("added by another connection") << QString() << addElsewhere;
    QTest::newRow("removed by another connection") << QString() << removeElsewhere;
    QTest::newRow("added, keyword search") << QStringLiteral("pg") << addHere;
    QTest::newRow("added elsewhere, keyword search") << QStringLiteral("pg") << addElsewhere;
    QTest::newRow("category changed, category search") << QStringLiteral("蔬菜") << recategoriseHere;
    QTest::newRow("nothing changed") << QString() << nothing;
}

// Pages 0 to 4 are read, the change is made, and the pages from 5 on are
// those of the changed list: what LIMIT and OFFSET give on it.
void ProductPagesTest::changeBetweenPages_laterPagesFollowTheChangedList()
{
    QFETCH(QString, keyword);
    QFETCH(Change, change);
    // Five pages of 200 means the first 1,000 ids are read before the change is made.
    constexpr int pageSize = 200;
    constexpr int readBefore = 5;
    const QStringList before = expectedIds(keyword);
    QStringList firstPages;
    for (int index = 0; index < readBefore; ++index) {
        const Page page = readPage(keyword, index, pageSize);
        QCOMPARE(page.total, int(before.size()));
        firstPages += page.ids;
    }
    // The pages read before the change must already match the unchanged list, so any later
    // mismatch comes from the change.
    QCOMPARE(firstPages, before.mid(0, readBefore * pageSize));

    QVERIFY(change());
    const QStringList after = expectedIds(keyword);
    // A change that leaves the filtered list equal would test nothing, so every row except the
    // control must alter it.
    if (QTest::currentDataTag() != QLatin1String("nothing changed"))
        QVERIFY2(after != before, "the change left the list as it was");
    // Later pages are LIMIT/OFFSET over the new list: after an insert at the head, page 5 starts
    // at new position 1,000, which held old position 999, so one row already seen is read again,
    // and Total must be the new count.
    QCOMPARE(readPagesFrom(keyword, readBefore, pageSize, int(after.size())),
             after.mid(readBefore * pageSize));
}

// Two queries read by turns do not take each other's place.
void ProductPagesTest::interleavedQueries_eachKeepsItsOrder()
{
    const QStringList all = expectedIds(QString());
    const QStringList pg = expectedIds(QStringLiteral("pg"));
    QStringList readAll;
    QStringList readPg;
    // Both queries advance in turns, 200 rows per page for the whole list and 100 for "pg", giving
    // 1,600 and 800 ids; state carried from one query to the other would show as foreign or
    // shifted ids.
    for (int index = 0; index < 8; ++index) {
        readAll += readPage(QString(), index, 200).ids;
        readPg += readPage(QStringLiteral("pg"), index, 100).ids;
    }
    QCOMPARE(readAll, all.mid(0, 1600));
    QCOMPARE(readPg, pg.mid(0, 800));
}

void ProductPagesTest::samePageTwice_givesTheSameRows()
{
    const QStringList all = expectedIds(QString());
    QCOMPARE(readPage(QString(), 0, 200).ids, all.mid(0, 200));
    // Page 1 is read forward, repeated at once and again after page 2, so going back or repeating
    // must give the same 200 rows as a forward read.
    QCOMPARE(readPage(QString(), 1, 200).ids, all.mid(200, 200));
    QCOMPARE(readPage(QString(), 1, 200).ids, all.mid(200, 200));
    QCOMPARE(readPage(QString(), 2, 200).ids, all.mid(400, 200));
    QCOMPARE(readPage(QString(), 1, 200).ids, all.mid(200, 200));
}

// The list's statement walks the (sort, id) index instead of sorting all
// products for every page.
void ProductPagesTest::listOrder_comesFromItsIndexWithoutSorting()
{
    // The statement mirrors the list's shape with a keyword condition and an OFFSET; EXPLAIN QUERY
    // PLAN output is searched for the index name and for a temporary B-tree, which sqlite uses
    // when it must sort.
    const QString plan = sqlite3(
            LocalDatabase::sharedInstance()->databasePath(),
            QStringLiteral("EXPLAIN QUERY PLAN SELECT p.id, c.name FROM product p LEFT JOIN category c "
                           "ON c.id = p.category_id WHERE ('' = '' OR p.name LIKE '%a%') "
                           "ORDER BY p.sort ASC, p.id DESC LIMIT 200 OFFSET 400;"));
    QVERIFY2(plan.contains(QStringLiteral("USING INDEX idx_product_sort_id")), qPrintable(plan));
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
}

QTEST_GUILESS_MAIN(ProductPagesTest)
#include "tst_product_pages.moc"
