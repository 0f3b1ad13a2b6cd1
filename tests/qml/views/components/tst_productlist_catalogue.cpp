#include "database/localdatabase.h"
#include "databasetestsupport.h"
#include "uiprobe.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace DatabaseTestSupport;

// Counts the picker's page reads; it outlives the pickers it counts for.
class PageReads : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void count() { ++m_count; }
    int value() const { return m_count; }

private:
    int m_count = 0;
};

// The picker over 10,000 products in the station's SQLite file: it reads the
// whole catalogue over several turns of the event loop, in the order of the
// list's statement, lists each product once whatever is written between two
// turns (in the weighing area and in the new-stock drawer), reads it afresh on
// "查找", lets a search during a load filter that load, and a picker taken
// down while it reads reads no further page and lets its snapshot go.
class ProductListCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeCatalogue_readOverSeveralTurnsInListOrder();
    void search_afterProductsAddedAndRemoved_showsTheCatalogueAsItIsNow();
    void searchWhileLoading_filtersTheLoadUnderWay();
    void writtenBetweenTwoTurns_listsEachProductOnce_data();
    void writtenBetweenTwoTurns_listsEachProductOnce();
    void newStockDrawer_writtenBetweenTwoTurns_listsEachProductOnce();
    void takenDownWhileLoading_readsNoFurtherPage_data();
    void takenDownWhileLoading_readsNoFurtherPage();

private:
    QQuickItem *createPicker();
    QQuickItem *create(const QByteArray &document);
    QStringList pickerIds() const;
    bool waitForLoad(QQuickItem *picker) const;

    QQmlEngine m_engine;
    PageReads m_pageReads;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_host = nullptr;
    QQuickItem *m_picker = nullptr;
    UiProbe m_ui;
};

constexpr int CatalogueSize = 10000;

void ProductListCatalogueTest::initTestCase()
{
    useApplicationIdentity();
    QVERIFY(LocalDatabase::sharedInstance()->initialize());
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine.rootContext()->setContextProperty(QStringLiteral("pageReads"), &m_pageReads);
}

// Every case starts from the same 10,000 products.
void ProductListCatalogueTest::init()
{
    if (!scalar(QStringLiteral("SELECT COUNT(*) = %1 AND MAX(id) = %1 FROM product").arg(CatalogueSize)).toBool())
        QVERIFY(fillCatalogue(CatalogueSize));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_ui.setWindow(m_window.get());
}

void ProductListCatalogueTest::cleanup()
{
    m_picker = nullptr;
    m_host = nullptr;
    m_window.reset();
}

// A picker in the window that counts its page reads, made by script in a
// host item, as the screens make theirs (so that script may destroy it).
QQuickItem *ProductListCatalogueTest::createPicker()
{
    QQuickItem *host = create("import QtQuick\n"
                              "import Tarvos\n"
                              "Item {\n"
                              "    id: host\n"
                              "    property Item picker: null\n"
                              "    function takeDown() { picker.destroy() }\n"
                              "    Component {\n"
                              "        id: counting\n"
                              "        ProductList {\n"
                              "            width: 860; height: 640\n"
                              "            function _productPage(pageIndex, pageSize) {\n"
                              "                pageReads.count()\n"
                              "                return _catalogue.getProductList(\"\", pageIndex, pageSize)\n"
                              "            }\n"
                              "        }\n"
                              "    }\n"
                              "    Component.onCompleted: picker = counting.createObject(host)\n"
                              "}\n");
    return host ? host->property("picker").value<QQuickItem *>() : nullptr;
}

// An item made from document, shown in the window.
QQuickItem *ProductListCatalogueTest::create(const QByteArray &document)
{
    QQmlComponent component(&m_engine);
    component.setData(document, QUrl());
    auto *host = qobject_cast<QQuickItem *>(component.create());
    if (!host) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    host->setParent(m_window.get());
    host->setParentItem(m_window->contentItem());
    m_host = host;
    return host;
}

QStringList ProductListCatalogueTest::pickerIds() const
{
    QStringList ids;
    for (const QVariant &entry : m_picker->property("allProducts").toList())
        ids << QString::number(entry.toMap().value(QStringLiteral("productId")).toLongLong());
    return ids;
}

bool ProductListCatalogueTest::waitForLoad(QQuickItem *picker) const
{
    return QTest::qWaitFor([picker] { return !picker->property("_loading").toBool(); }, 30000);
}

void ProductListCatalogueTest::wholeCatalogue_readOverSeveralTurnsInListOrder()
{
    const int readsBefore = m_pageReads.value();
    m_picker = createPicker();
    QVERIFY(m_picker);
    // 51 pages are far more than one turn reads: the picker has given the
    // event loop back and still shows nothing.
    QVERIFY(m_picker->property("_loading").toBool());
    QVERIFY(m_picker->property("allProducts").toList().isEmpty());
    QVERIFY(waitForLoad(m_picker));

    QCOMPARE(m_pageReads.value() - readsBefore, CatalogueSize / 200 + 1);
    QCOMPARE(pickerIds(), productIdsInListOrder(LocalDatabase::sharedInstance()->databasePath()));
    QCOMPARE(m_picker->property("productModel").toList().size(), CatalogueSize);
}

// Between two loads a product heads the list and one leaves its middle: the
// pages after the first are those of the changed list.
void ProductListCatalogueTest::search_afterProductsAddedAndRemoved_showsTheCatalogueAsItIsNow()
{
    m_picker = createPicker();
    QVERIFY(m_picker);
    QVERIFY(waitForLoad(m_picker));
    LocalDatabase *database = LocalDatabase::sharedInstance();
    const QStringList before = pickerIds();
    QVERIFY(database->createProduct(QStringLiteral("新品"), 1, QStringLiteral("斤"), 3));
    QVERIFY(database->deleteProduct(before.at(5000).toInt()));

    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("searchButton"), m_picker)));
    QVERIFY(waitForLoad(m_picker));
    const QStringList after = pickerIds();
    QCOMPARE(after, productIdsInListOrder(database->databasePath()));
    QCOMPARE(after.size(), CatalogueSize);
    QCOMPARE(after.first(), scalar(QStringLiteral("SELECT MAX(id) FROM product")).toString());
    QVERIFY(!after.contains(before.at(5000)));
}

// A search confirmed while the catalogue still loads (right after returning
// to the weighing area) reads nothing more: its keyword filters the
// catalogue that load brings.
void ProductListCatalogueTest::searchWhileLoading_filtersTheLoadUnderWay()
{
    const int readsBefore = m_pageReads.value();
    m_picker = createPicker();
    QVERIFY(m_picker);
    QVERIFY(m_picker->property("_loading").toBool());
    QMetaObject::invokeMethod(m_picker, "loadProducts", Q_ARG(QVariant, QStringLiteral(" C999 ")));
    QCOMPARE(m_picker->property("searchKeyword").toString(), QStringLiteral("C999"));
    QVERIFY(waitForLoad(m_picker));
    QCOMPARE(m_pageReads.value() - readsBefore, CatalogueSize / 200 + 1);
    QCOMPARE(m_picker->property("allProducts").toList().size(), CatalogueSize);
    QStringList shown;
    for (const QVariant &card : m_picker->property("productModel").toList())
        shown << card.toMap().value(QStringLiteral("name")).toString();
    shown.sort();
    QStringList expected{QStringLiteral("商品999")};
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("商品999%1").arg(i);
    QCOMPARE(shown, expected);
}

namespace {

// Writes to the catalogue as a synchronisation, a deletion or another station
// process would; `listOrder` is the list before the write.
bool writeCatalogue(const QString &how, const QStringList &listOrder)
{
    LocalDatabase *database = LocalDatabase::sharedInstance();
    if (how == QLatin1String("created"))
        return database->createProduct(QStringLiteral("新品"), 1, QStringLiteral("斤"), 3);
    if (how == QLatin1String("first deleted"))
        return database->deleteProduct(listOrder.first().toInt());
    if (how == QLatin1String("last moved to the front"))
        return execute(QStringLiteral("UPDATE product SET sort = -1 WHERE id = %1").arg(listOrder.last()));
    if (how == QLatin1String("first deleted by another process"))
        return sqlite3(database->databasePath(),
                       QStringLiteral("DELETE FROM product WHERE id = %1;").arg(listOrder.first()))
                       .isEmpty();
    return false;
}

} // namespace

void ProductListCatalogueTest::writtenBetweenTwoTurns_listsEachProductOnce_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"created", "first deleted", "last moved to the front",
                            "first deleted by another process"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// A product written to the head of the list between two turns shifts every
// later page by one. The read lists the catalogue as it stood when it began:
// every product once, none of those there all along missing.
void ProductListCatalogueTest::writtenBetweenTwoTurns_listsEachProductOnce()
{
    QFETCH(QString, how);
    const QString path = LocalDatabase::sharedInstance()->databasePath();
    const QStringList before = productIdsInListOrder(path);
    const int readsBefore = m_pageReads.value();
    m_picker = createPicker();
    QVERIFY(m_picker);
    QVERIFY(m_picker->property("_loading").toBool());
    const int readsInTheFirstTurn = m_pageReads.value() - readsBefore;
    QVERIFY(readsInTheFirstTurn >= 1 && readsInTheFirstTurn < CatalogueSize / 200);

    QVERIFY(writeCatalogue(how, before));
    QVERIFY(productIdsInListOrder(path) != before);
    QVERIFY(waitForLoad(m_picker));
    QCOMPARE(pickerIds(), before);
    QCOMPARE(m_picker->property("productModel").toList().size(), CatalogueSize);

    // The next load shows the catalogue as it is now.
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("searchButton"), m_picker)));
    QVERIFY(waitForLoad(m_picker));
    QCOMPARE(pickerIds(), productIdsInListOrder(path));
}

// The new-stock drawer's picker reads at its first opening (when it is made)
// and again at every later one, while the drawer slides in.
void ProductListCatalogueTest::newStockDrawer_writtenBetweenTwoTurns_listsEachProductOnce()
{
    QQuickItem *stockList = create("import QtQuick\n"
                                   "import Tarvos\n"
                                   "InventoryList { width: 900; height: 700 }\n");
    QVERIFY(stockList);
    QObject *drawer = stockList->findChild<QObject *>(QStringLiteral("createDrawer"));
    QVERIFY(drawer);
    const QString path = LocalDatabase::sharedInstance()->databasePath();

    const QStringList atFirstOpening = productIdsInListOrder(path);
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("createBtn"), stockList)));
    m_picker = m_ui.item(QStringLiteral("productPicker"));
    QVERIFY(m_picker);
    QVERIFY(m_picker->property("_loading").toBool());
    QVERIFY(writeCatalogue(QStringLiteral("created"), atFirstOpening));
    QVERIFY(waitForLoad(m_picker));
    QCOMPARE(pickerIds(), atFirstOpening);
    QMetaObject::invokeMethod(drawer, "close");
    QTRY_VERIFY(!drawer->property("visible").toBool());

    const QStringList atSecondOpening = productIdsInListOrder(path);
    QVERIFY(m_ui.click(m_ui.item(QStringLiteral("createBtn"), stockList)));
    QVERIFY(m_picker->property("_loading").toBool());
    QVERIFY(writeCatalogue(QStringLiteral("first deleted"), atSecondOpening));
    QVERIFY(waitForLoad(m_picker));
    QCOMPARE(pickerIds(), atSecondOpening);
}

void ProductListCatalogueTest::takenDownWhileLoading_readsNoFurtherPage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted at once") << QStringLiteral("delete");
    QTest::newRow("deleted by the event loop") << QStringLiteral("deleteLater");
    QTest::newRow("destroyed from script") << QStringLiteral("destroy");
}

void ProductListCatalogueTest::takenDownWhileLoading_readsNoFurtherPage()
{
    QFETCH(QString, how);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QPointer<QQuickItem> picker = createPicker();
    QVERIFY(picker);
    QVERIFY(picker->property("_loading").toBool());
    const int reads = m_pageReads.value();
    if (how == QLatin1String("delete")) {
        delete picker;
    } else if (how == QLatin1String("deleteLater")) {
        picker->deleteLater();
    } else {
        QMetaObject::invokeMethod(m_host, "takeDown");
    }
    QTRY_VERIFY(picker.isNull());
    const int readsAtDeletion = m_pageReads.value();
    QVERIFY2(readsAtDeletion - reads < CatalogueSize / 200, "the load went on to its end");
    QTest::qWait(300);
    QCOMPARE(m_pageReads.value(), readsAtDeletion);
    // Nor does it hold on to its snapshot: a checkpoint after a write can
    // take the whole log, which a reader of an older state would prevent.
    QVERIFY(execute(QStringLiteral("UPDATE product SET sort = sort WHERE id = 1")));
    QCOMPARE(scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).toInt(), 0);
}

QTEST_MAIN(ProductListCatalogueTest)
#include "tst_productlist_catalogue.moc"
