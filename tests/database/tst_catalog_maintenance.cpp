/*
 * Tests LocalDatabase's category, product, stock and log operations against its real SQLite file.
 * Before every test, init empties all tables and seeds one category, a product with a stock row
 * and one without; their ids go into m_seed. The data-driven refused-operation test stores each
 * failing call as a lambda on that seed. It checks lastError exactly, or by prefix where the
 * driver appends its own text, then compares full-table snapshots and the image folder's file
 * count to show nothing changed. The remaining cases read rows back through getProductList to
 * check trimming, normalisation, image copies under UUID names and field-by-field updates.
 */
#include "database/localdatabase.h"

#include "databasetestsupport.h"
#include "testpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <limits>

using namespace DatabaseTestSupport;

namespace {

// Rows every refused-operation case starts from.
struct Seed
{
    // Read back from the database after each reseed, because clearTables does not reset the ids
    // and they keep rising from test to test.
    int categoryId = 0;
    int stockedProductId = 0;   // has a stock row
    int unstockedProductId = 0; // has none
};

using Operation = std::function<bool(LocalDatabase &, const Seed &)>;

// Far above any id the few seeded rows can reach, so lookups with it find nothing.
constexpr int missingId = 999999;

// Reads the product as the list API shapes it (keys such as Name, CategoryName, ImgUrl), using an
// empty keyword and the arguments 0 and 1000. An empty map means the id was not among the rows
// returned.
QVariantMap productRow(int productId)
{
    const QVariantList rows = LocalDatabase::sharedInstance()->getProductList(QString(), 0, 1000)
                                      .value(QStringLiteral("Data")).toList();
    for (const QVariant &row : rows) {
        if (row.toMap().value(QStringLiteral("Id")).toInt() == productId)
            return row.toMap();
    }
    return {};
}

// The newest product has the highest id, so this is the product just created. An empty table
// yields a null MAX, whose toInt() is 0.
int lastProductId()
{
    return scalar(QStringLiteral("SELECT MAX(id) FROM product")).toInt();
}

} // namespace

// Lets QTest hold a std::function in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Operation)

class CatalogMaintenanceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test function and before each data row, so every case starts from the same
    // three seeded rows.
    void init();

    void refusedOperation_setsMessageAndChangesNothing_data();
    void refusedOperation_setsMessageAndChangesNothing();

    void createCategory_storesTrimmedNameAndRefusesDuplicate();
    void deleteCategory_leavesItsProductsWithoutCategory();
    void createProduct_storesNormalisedFields();
    void duplicateCodeOrBarcode_isRefusedByTheDatabase_data();
    void duplicateCodeOrBarcode_isRefusedByTheDatabase();
    void productImage_isCopiedUnderUuidNameWithLowerCaseSuffix_data();
    void productImage_isCopiedUnderUuidNameWithLowerCaseSuffix();
    void imageFolderBlocked_refusesProductAndChangesNothing();
    void updateProduct_replacesEveryEditableField();
    void updateProduct_withOwnImageUrlMakesNewCopy();
    void singleFieldUpdates_changeOnlyTheirField();
    void deleteProduct_removesStockRowAndKeepsLog();

private:
    LocalDatabase &db() { return *LocalDatabase::sharedInstance(); }
    // Product images are copied into this folder. Refused calls count its files to show that no
    // copy was left behind.
    QString imageFolder() const { return QDir(dataFolder()).filePath(QStringLiteral("images/products")); }
    // Overwritten by init before each test.
    Seed m_seed;
};

void CatalogMaintenanceTest::initTestCase()
{
    // Must come before initialize, so that the database file and the image folder land in the
    // application data folder that dataFolder() also returns.
    useApplicationIdentity();
    QVERIFY2(db().initialize(), qPrintable(db().lastError()));
}

void CatalogMaintenanceTest::init()
{
    clearTables();
    QVERIFY(db().createCategory(QStringLiteral("水果")));
    // After clearTables only this category exists, so the single-row query yields its id.
    m_seed.categoryId = scalar(QStringLiteral("SELECT id FROM category")).toInt();
    QVERIFY(db().createProduct(QStringLiteral("苹果"), m_seed.categoryId, QStringLiteral("斤"), 6.5,
                               QStringLiteral("A01"), QStringLiteral("690001")));
    m_seed.stockedProductId = lastProductId();
    // The stocked product holds 2 units, which is the amount the over-withdrawal row of 2.01
    // exceeds.
    QVERIFY(db().createInventory(m_seed.stockedProductId, 2));
    // Category 0 means no category. This product has no code, barcode or stock row.
    QVERIFY(db().createProduct(QStringLiteral("香蕉"), 0, QStringLiteral("公斤"), 4));
    m_seed.unstockedProductId = lastProductId();
}

void CatalogMaintenanceTest::refusedOperation_setsMessageAndChangesNothing_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message"); // a trailing "%1" matches any driver text

    // 3145729 is one byte over 3 MiB (3 × 1024 × 1024 = 3145728), the first size the image limit
    // refuses. The 16-byte file passes that limit, so in its row the category check is what
    // refuses.
    const QString big = makeFile(QDir(TestPaths::testRoot()).filePath(QStringLiteral("big.png")), 3145729);
    const QString small = makeFile(QDir(TestPaths::testRoot()).filePath(QStringLiteral("small.png")), 16);
    auto row = [](const char *name, Operation op, const QString &message) {
        QTest::newRow(name) << op << message;
    };
    row("category name blank", [](LocalDatabase &d, const Seed &) { return d.createCategory(QStringLiteral(" \t")); },
        QStringLiteral("分类名称不能为空"));
    // Trimmed to 水果, which the seeded category already has, so the database's unique constraint
    // refuses it and the driver text follows the prefix.
    row("category name taken", [](LocalDatabase &d, const Seed &) { return d.createCategory(QStringLiteral(" 水果 ")); },
        QStringLiteral("创建分类失败: %1"));
    row("delete category id 0", [](LocalDatabase &d, const Seed &) { return d.deleteCategory(0); },
        QStringLiteral("无效的分类 ID"));
    row("delete unknown category", [](LocalDatabase &d, const Seed &) { return d.deleteCategory(missingId); },
        QStringLiteral("分类不存在或已删除"));
    // The name is checked first: the empty unit and the price of -1 are never reached.
    row("product name blank", [](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("  "), 0, QString(), -1); }, QStringLiteral("商品名称不能为空"));
    // The unit is checked before the price, so -1 does not produce the price message.
    row("product unit blank", [](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), 0, QStringLiteral(" "), -1); }, QStringLiteral("商品单位不能为空"));
    row("product price negative", [](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), 0, QStringLiteral("斤"), -0.01); },
        QStringLiteral("商品单价不能小于 0"));
    row("product category unknown", [](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), missingId, QStringLiteral("斤"), 1); },
        QStringLiteral("所属分类不存在"));
    // The image is valid here, yet the unknown category refuses the call, and the image count in
    // the test shows that no copy was made before the refusal.
    row("product category unknown, image given", [small](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), missingId, QStringLiteral("斤"), 1, QString(), QString(), 0,
                               small); },
        QStringLiteral("所属分类不存在"));
    // The code is trimmed before the insert, so " A01 " collides with the seeded A01 in the
    // database.
    row("product code taken", [](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), 0, QStringLiteral("斤"), 1, QStringLiteral(" A01 ")); },
        QStringLiteral("创建商品失败: %1"));
    row("image missing", [](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), 0, QStringLiteral("斤"), 1, QString(), QString(), 0,
                               QStringLiteral("/no/such/image.png")); },
        QStringLiteral("商品图片文件不存在"));
    // A directory is reported with the same message as a path that does not exist.
    row("image is a folder", [](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), 0, QStringLiteral("斤"), 1, QString(), QString(), 0,
                               QDir::tempPath()); },
        QStringLiteral("商品图片文件不存在"));
    row("image over 3 MiB", [big](LocalDatabase &d, const Seed &) {
        return d.createProduct(QStringLiteral("梨"), 0, QStringLiteral("斤"), 1, QString(), QString(), 0, big); },
        QStringLiteral("商品图片大小不能超过 3M"));
    // A zero id is refused before any other field is looked at, even though the name and unit are
    // also empty.
    row("update product id 0", [](LocalDatabase &d, const Seed &) {
        return d.updateProduct(0, QString(), 0, QString(), -1); }, QStringLiteral("无效的商品 ID"));
    row("update product name blank", [](LocalDatabase &d, const Seed &s) {
        return d.updateProduct(s.stockedProductId, QString(), 0, QStringLiteral("斤"), 1); },
        QStringLiteral("商品名称不能为空"));
    row("update unknown product", [](LocalDatabase &d, const Seed &) {
        return d.updateProduct(missingId, QStringLiteral("梨"), 0, QStringLiteral("斤"), 1); },
        QStringLiteral("商品不存在或已删除"));
    // 690001 is the stocked product's barcode, so the database refuses the update.
    row("update to taken barcode", [](LocalDatabase &d, const Seed &s) {
        return d.updateProduct(s.unstockedProductId, QStringLiteral("香蕉"), 0, QStringLiteral("斤"), 1,
                               QString(), QStringLiteral("690001")); },
        QStringLiteral("更新商品失败: %1"));
    row("set category product id 0", [](LocalDatabase &d, const Seed &) { return d.updateProductCategory(0, 0); },
        QStringLiteral("无效的商品 ID"));
    // createProduct and updateProduct take 0 as "no category", but updateProductCategory refuses
    // it.
    row("set category id 0", [](LocalDatabase &d, const Seed &s) {
        return d.updateProductCategory(s.stockedProductId, 0); }, QStringLiteral("无效的分类 ID"));
    row("set unknown category", [](LocalDatabase &d, const Seed &s) {
        return d.updateProductCategory(s.stockedProductId, missingId); }, QStringLiteral("所属分类不存在"));
    row("set category of unknown product", [](LocalDatabase &d, const Seed &s) {
        return d.updateProductCategory(missingId, s.categoryId); }, QStringLiteral("商品不存在或已删除"));
    row("set unit blank", [](LocalDatabase &d, const Seed &s) {
        return d.updateProductUnitType(s.stockedProductId, QStringLiteral("  ")); }, QStringLiteral("商品单位不能为空"));
    row("set unit of unknown product", [](LocalDatabase &d, const Seed &) {
        return d.updateProductUnitType(missingId, QStringLiteral("斤")); }, QStringLiteral("商品不存在或已删除"));
    row("set price negative", [](LocalDatabase &d, const Seed &s) {
        return d.updateProductUnitPrice(s.stockedProductId, -1); }, QStringLiteral("商品单价不能小于 0"));
    row("set pinyin product id 0", [](LocalDatabase &d, const Seed &) {
        return d.updateProductPinyin(0, QStringLiteral("pg")); }, QStringLiteral("无效的商品 ID"));
    // The call passes -3 and gets the same message as id 0.
    row("delete product id 0", [](LocalDatabase &d, const Seed &) { return d.deleteProduct(-3); },
        QStringLiteral("无效的商品 ID"));
    row("delete unknown product", [](LocalDatabase &d, const Seed &) { return d.deleteProduct(missingId); },
        QStringLiteral("商品不存在或已删除"));
    row("stock for product id 0", [](LocalDatabase &d, const Seed &) { return d.createInventory(0, 1); },
        QStringLiteral("无效的商品 ID"));
    // The id passes validation, so the insert reaches the database, which refuses it; the driver's
    // text follows the prefix.
    row("stock for unknown product", [](LocalDatabase &d, const Seed &) { return d.createInventory(missingId, 1); },
        QStringLiteral("创建库存失败: %1"));
    row("stock-in without stock row", [](LocalDatabase &d, const Seed &s) {
        return d.addInventory(s.unstockedProductId, 1); }, QStringLiteral("库存记录不存在"));
    row("stock-out without stock row", [](LocalDatabase &d, const Seed &s) {
        return d.subInventory(s.unstockedProductId, 1); }, QStringLiteral("库存记录不存在"));
    // Just over the 2 units seeded in init.
    row("over-withdrawal", [](LocalDatabase &d, const Seed &s) { return d.subInventory(s.stockedProductId, 2.01); },
        QStringLiteral("库存不足，无法完成出库"));
    // For createInventory a negative amount gets the shortage message, while addInventory and
    // subInventory below report negative amounts as such.
    row("negative create below zero", [](LocalDatabase &d, const Seed &s) {
        return d.createInventory(s.stockedProductId, -3); }, QStringLiteral("库存不足，无法完成出库"));
    row("negative stock-in", [](LocalDatabase &d, const Seed &s) { return d.addInventory(s.stockedProductId, -1); },
        QStringLiteral("库存数量不能小于 0"));
    row("negative stock-out", [](LocalDatabase &d, const Seed &s) { return d.subInventory(s.stockedProductId, -1); },
        QStringLiteral("库存数量不能小于 0"));
    // NaN and both infinities get their own message. -infinity in the next row gets it too, not
    // the negative-amount message, so finiteness is checked before sign.
    row("stock-in NaN", [](LocalDatabase &d, const Seed &s) {
        return d.addInventory(s.stockedProductId, std::numeric_limits<double>::quiet_NaN()); },
        QStringLiteral("库存数量无效"));
    row("stock-out infinite", [](LocalDatabase &d, const Seed &s) {
        return d.subInventory(s.stockedProductId, -std::numeric_limits<double>::infinity()); },
        QStringLiteral("库存数量无效"));
    row("create stock infinite", [](LocalDatabase &d, const Seed &s) {
        return d.createInventory(s.stockedProductId, std::numeric_limits<double>::infinity()); },
        QStringLiteral("库存数量无效"));
    // The type is empty as well, so this row shows that the name is checked before the type.
    row("log name blank before type", [](LocalDatabase &d, const Seed &) {
        return d.appendLogEntry(QStringLiteral("  "), 1, QString(), 1, 1, QString()); },
        QStringLiteral("日志名称不能为空"));
    row("log type blank", [](LocalDatabase &d, const Seed &) {
        return d.appendLogEntry(QStringLiteral("苹果"), 1, QString(), 1, 1, QStringLiteral(" ")); },
        QStringLiteral("日志类型不能为空"));
}

void CatalogMaintenanceTest::refusedOperation_setsMessageAndChangesNothing()
{
    QFETCH(Operation, operation);
    QFETCH(QString, message);

    // Both the snapshot and the image count are taken before the call, so any row written or image
    // copied before a refusal would show up.
    const QStringList before = snapshot();
    const int imagesBefore = QDir(imageFolder()).entryList(QDir::Files).size();
    QVERIFY(!operation(db(), m_seed));
    // A trailing %1 stands for driver text. The message must start with the prefix and have more
    // after it, e.g. "创建分类失败: " followed by the constraint text.
    if (message.endsWith(QStringLiteral("%1"))) {
        const QString prefix = message.chopped(2);
        QVERIFY2(db().lastError().startsWith(prefix) && db().lastError().size() > prefix.size(),
                 qPrintable(db().lastError()));
    } else {
        QCOMPARE(db().lastError(), message);
    }
    QCOMPARE(snapshot(), before);
    QCOMPARE(QDir(imageFolder()).entryList(QDir::Files).size(), imagesBefore);
}

void CatalogMaintenanceTest::createCategory_storesTrimmedNameAndRefusesDuplicate()
{
    // The leading and trailing spaces are trimmed before storing.
    QVERIFY(db().createCategory(QStringLiteral("  蔬菜 ")));
    QVERIFY(db().lastError().isEmpty());
    // Relies on getCategoryList putting the new category ahead of the seeded 水果.
    const QVariantMap category = db().getCategoryList().first().toMap();
    QCOMPARE(category.value(QStringLiteral("Name")).toString(), QStringLiteral("蔬菜"));
    QCOMPARE(category.value(QStringLiteral("Sort")).toInt(), 0);
    // CreatedAt is plain local-style text such as 2024-01-01 00:00:00, with no T and no zone.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(category.value(QStringLiteral("CreatedAt")).toString()).hasMatch());

    // The duplicate reaches the database, and its UNIQUE constraint text is appended after the
    // prefix.
    QVERIFY(!db().createCategory(QStringLiteral("蔬菜")));
    QVERIFY2(db().lastError().startsWith(QStringLiteral("创建分类失败: "))
                     && db().lastError().contains(QStringLiteral("UNIQUE constraint failed")),
             qPrintable(db().lastError()));
}

void CatalogMaintenanceTest::deleteCategory_leavesItsProductsWithoutCategory()
{
    QVERIFY(db().deleteCategory(m_seed.categoryId));
    const QVariantMap apple = productRow(m_seed.stockedProductId);
    // contains followed by isNull tells a null column apart from a missing key. The product
    // survives its category's deletion with a null category.
    QVERIFY(apple.contains(QStringLiteral("CategoryId")));
    QVERIFY(apple.value(QStringLiteral("CategoryId")).isNull());
    QCOMPARE(apple.value(QStringLiteral("CategoryName")).toString(), QString());
    // A second delete finds no row and is reported the same way as an unknown id.
    QVERIFY(!db().deleteCategory(m_seed.categoryId));
    QCOMPARE(db().lastError(), QStringLiteral("分类不存在或已删除"));
}

void CatalogMaintenanceTest::createProduct_storesNormalisedFields()
{
    // The inner space of the name stays, while unit, code and barcode are trimmed. A price of 0 is
    // accepted, the sort of -5 is stored as 0, and the search text is trimmed and lower-cased.
    QVERIFY(db().createProduct(QStringLiteral(" 红 富士 "), m_seed.categoryId, QStringLiteral(" 斤 "), 0,
                               QStringLiteral(" B7 "), QStringLiteral(" 123 "), -5, QString(),
                               QStringLiteral("  HFS Hong Fu Shi  ")));
    const QVariantMap row = productRow(lastProductId());
    QCOMPARE(row.value(QStringLiteral("Name")).toString(), QStringLiteral("红 富士"));
    QCOMPARE(row.value(QStringLiteral("CategoryId")).toInt(), m_seed.categoryId);
    QCOMPARE(row.value(QStringLiteral("CategoryName")).toString(), QStringLiteral("水果"));
    QCOMPARE(row.value(QStringLiteral("UnitType")).toString(), QStringLiteral("斤"));
    QCOMPARE(row.value(QStringLiteral("UnitPrice")).toDouble(), 0.0);
    QCOMPARE(row.value(QStringLiteral("Code")).toString(), QStringLiteral("B7"));
    QCOMPARE(row.value(QStringLiteral("Barcode")).toString(), QStringLiteral("123"));
    QCOMPARE(row.value(QStringLiteral("Sort")).toInt(), 0);
    QCOMPARE(row.value(QStringLiteral("Pinyin")).toString(), QStringLiteral("hfs hong fu shi"));
    QCOMPARE(row.value(QStringLiteral("ImgUrl")).toString(), QString());
    QCOMPARE(row.value(QStringLiteral("Tag")).toString(), QString());

    // A negative category id is stored as no category, the same as 0.
    QVERIFY(db().createProduct(QStringLiteral("无分类"), -2, QStringLiteral("个"), 1.25));
    QVERIFY(productRow(lastProductId()).value(QStringLiteral("CategoryId")).isNull());
    QCOMPARE(productRow(lastProductId()).value(QStringLiteral("UnitPrice")).toDouble(), 1.25);
}

void CatalogMaintenanceTest::duplicateCodeOrBarcode_isRefusedByTheDatabase_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<bool>("accepted");
    // Empty code and barcode do not collide with the seeded 香蕉's empty ones, so leaving both out
    // can be repeated.
    QTest::newRow("both empty again") << QString() << QString() << true;
    QTest::newRow("code taken") << QStringLiteral("A01") << QString() << false;
    QTest::newRow("barcode taken") << QString() << QStringLiteral("690001") << false;
    // Codes and barcodes are checked separately: a code equal to an existing barcode is accepted.
    QTest::newRow("code equals a barcode") << QStringLiteral("690001") << QString() << true;
}

void CatalogMaintenanceTest::duplicateCodeOrBarcode_isRefusedByTheDatabase()
{
    QFETCH(QString, code);
    QFETCH(QString, barcode);
    QFETCH(bool, accepted);
    // Each row starts from init's seed, so only 苹果's A01 and 690001 can collide.
    QCOMPARE(db().createProduct(QStringLiteral("梨"), 0, QStringLiteral("斤"), 3, code, barcode), accepted);
    if (!accepted) {
        QVERIFY2(db().lastError().startsWith(QStringLiteral("创建商品失败: "))
                         && db().lastError().contains(QStringLiteral("UNIQUE")),
                 qPrintable(db().lastError()));
    }
}

void CatalogMaintenanceTest::productImage_isCopiedUnderUuidNameWithLowerCaseSuffix_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("asFileUrl");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("expectedSuffix");
    QTest::newRow("plain path") << QStringLiteral("apple.jpg") << false << qint64(10) << QStringLiteral(".jpg");
    QTest::newRow("file URL, upper-case suffix") << QStringLiteral("PEAR.PNG") << true << qint64(10)
                                                 << QStringLiteral(".png");
    QTest::newRow("no suffix") << QStringLiteral("plum") << false << qint64(10) << QString();
    // 3145728 bytes is exactly the largest accepted size; one byte more is refused in the
    // refused-operation rows.
    QTest::newRow("exactly 3 MiB") << QStringLiteral("large.webp") << false << qint64(3145728)
                                   << QStringLiteral(".webp");
}

void CatalogMaintenanceTest::productImage_isCopiedUnderUuidNameWithLowerCaseSuffix()
{
    QFETCH(QString, fileName);
    QFETCH(bool, asFileUrl);
    QFETCH(qint64, size);
    QFETCH(QString, expectedSuffix);

    // makeFile creates the pictures/ subfolder as needed.
    const QString source = makeFile(QDir(TestPaths::testRoot()).filePath(QStringLiteral("pictures/") + fileName), size);
    QVERIFY(!source.isEmpty());
    const QString argument = asFileUrl ? QUrl::fromLocalFile(source).toString() : source;
    // The leading spaces show that the image argument is trimmed before it is used.
    QVERIFY2(db().createProduct(QStringLiteral("带图"), 0, QStringLiteral("斤"), 1, QString(), QString(), 0,
                                QStringLiteral("  ") + argument),
             qPrintable(db().lastError()));

    // ImgUrl holds a file URL to the copy in the image folder, not the source path.
    const QUrl stored(productRow(lastProductId()).value(QStringLiteral("ImgUrl")).toString());
    QVERIFY(stored.isLocalFile());
    const QFileInfo copy(stored.toLocalFile());
    QCOMPARE(copy.absolutePath(), QDir(imageFolder()).absolutePath());
    QCOMPARE(copy.size(), size);
    // The copy's name is a lower-case hex UUID with dashes, followed by the source suffix in lower
    // case, or by nothing when the source has none, e.g. PEAR.PNG gives <uuid>.png.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")
                                + QRegularExpression::escape(expectedSuffix) + QStringLiteral("$"))
                     .match(copy.fileName()).hasMatch(),
             qPrintable(copy.fileName()));
}

void CatalogMaintenanceTest::imageFolderBlocked_refusesProductAndChangesNothing()
{
    const QString folder = imageFolder();
    // Any real folder is moved aside so a plain file can take its name, which makes creating the
    // folder fail.
    const QString parked = folder + QStringLiteral(".parked");
    const bool hadFolder = QFileInfo::exists(folder);
    if (hadFolder)
        QVERIFY(QDir().rename(folder, parked));
    QVERIFY(!makeFile(folder, 1).isEmpty()); // a file where the folder should be
    // Runs on every exit from the test, including a failed QVERIFY, so later tests get the
    // original folder back.
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        if (hadFolder)
            QDir().rename(parked, folder);
    });

    const QString image = makeFile(QDir(TestPaths::testRoot()).filePath(QStringLiteral("melon.png")), 9);
    const QStringList before = snapshot();
    // Both the insert and the update are refused with the folder message, and the snapshot below
    // shows that neither wrote a row.
    QVERIFY(!db().createProduct(QStringLiteral("瓜"), 0, QStringLiteral("斤"), 1, QString(), QString(), 0, image));
    QCOMPARE(db().lastError(), QStringLiteral("无法创建商品图片目录"));
    QVERIFY(!db().updateProduct(m_seed.unstockedProductId, QStringLiteral("瓜"), 0, QStringLiteral("斤"), 1, QString(),
                                QString(), 0, image));
    QCOMPARE(db().lastError(), QStringLiteral("无法创建商品图片目录"));
    QCOMPARE(snapshot(), before);
}

void CatalogMaintenanceTest::updateProduct_replacesEveryEditableField()
{
    const QString image = makeFile(QDir(TestPaths::testRoot()).filePath(QStringLiteral("kiwi.png")), 5);
    // Every argument is given, including image and search text, so each editable field gets a new
    // value.
    QVERIFY(db().updateProduct(m_seed.unstockedProductId, QStringLiteral(" 猕猴桃 "), m_seed.categoryId,
                               QStringLiteral("个"), 2.5, QStringLiteral("K1"), QStringLiteral("777"), 9,
                               image, QStringLiteral(" MHT ")));
    QVariantMap row = productRow(m_seed.unstockedProductId);
    QCOMPARE(row.value(QStringLiteral("Name")).toString(), QStringLiteral("猕猴桃"));
    QCOMPARE(row.value(QStringLiteral("CategoryId")).toInt(), m_seed.categoryId);
    QCOMPARE(row.value(QStringLiteral("UnitType")).toString(), QStringLiteral("个"));
    QCOMPARE(row.value(QStringLiteral("UnitPrice")).toDouble(), 2.5);
    QCOMPARE(row.value(QStringLiteral("Code")).toString(), QStringLiteral("K1"));
    QCOMPARE(row.value(QStringLiteral("Barcode")).toString(), QStringLiteral("777"));
    QCOMPARE(row.value(QStringLiteral("Sort")).toInt(), 9);
    // The search text is trimmed and lower-cased.
    QCOMPARE(row.value(QStringLiteral("Pinyin")).toString(), QStringLiteral("mht"));
    QVERIFY(!row.value(QStringLiteral("ImgUrl")).toString().isEmpty());
    // Kept so the second update can be shown to leave the creation time alone.
    const QString createdAt = row.value(QStringLiteral("CreatedAt")).toString();

    // Omitted image and search text clear them; the category can be removed.
    QVERIFY(db().updateProduct(m_seed.unstockedProductId, QStringLiteral("猕猴桃"), 0, QStringLiteral("个"), 2.5));
    row = productRow(m_seed.unstockedProductId);
    QCOMPARE(row.value(QStringLiteral("ImgUrl")).toString(), QString());
    QCOMPARE(row.value(QStringLiteral("Pinyin")).toString(), QString());
    // The code left out is cleared too, and category 0 is stored as null.
    QCOMPARE(row.value(QStringLiteral("Code")).toString(), QString());
    QVERIFY(row.value(QStringLiteral("CategoryId")).isNull());
    QCOMPARE(row.value(QStringLiteral("CreatedAt")).toString(), createdAt);
}

void CatalogMaintenanceTest::updateProduct_withOwnImageUrlMakesNewCopy()
{
    const QString image = makeFile(QDir(TestPaths::testRoot()).filePath(QStringLiteral("grape.png")), 7);
    QVERIFY(db().updateProduct(m_seed.unstockedProductId, QStringLiteral("葡萄"), 0, QStringLiteral("斤"), 1,
                               QString(), QString(), 0, image));
    const QString first = productRow(m_seed.unstockedProductId).value(QStringLiteral("ImgUrl")).toString();
    // Passing the stored URL back counts as a new source: a second copy is made under a new name,
    // and the first file stays on disk.
    QVERIFY(db().updateProduct(m_seed.unstockedProductId, QStringLiteral("葡萄"), 0, QStringLiteral("斤"), 1,
                               QString(), QString(), 0, first));
    const QString second = productRow(m_seed.unstockedProductId).value(QStringLiteral("ImgUrl")).toString();
    QVERIFY(second != first);
    QVERIFY(QFileInfo::exists(QUrl(first).toLocalFile()));
    QVERIFY(QFileInfo::exists(QUrl(second).toLocalFile()));
}

void CatalogMaintenanceTest::singleFieldUpdates_changeOnlyTheirField()
{
    const int id = m_seed.unstockedProductId;
    // The whole row is compared after each call, so a change to any field other than the one set
    // would fail.
    QVariantMap expected = productRow(id);

    QVERIFY(db().updateProductCategory(id, m_seed.categoryId));
    expected.insert(QStringLiteral("CategoryId"), m_seed.categoryId);
    expected.insert(QStringLiteral("CategoryName"), QStringLiteral("水果"));
    QCOMPARE(productRow(id), expected);

    QVERIFY(db().updateProductUnitType(id, QStringLiteral(" 克 ")));
    expected.insert(QStringLiteral("UnitType"), QStringLiteral("克"));
    QCOMPARE(productRow(id), expected);

    QVERIFY(db().updateProductUnitPrice(id, 12.345));
    // 12.345 comes back as the same double, so no rounding is applied on the way.
    expected.insert(QStringLiteral("UnitPrice"), 12.345);
    QCOMPARE(productRow(id), expected);

    QVERIFY(db().updateProductPinyin(id, QStringLiteral(" XJ Xiang Jiao ")));
    expected.insert(QStringLiteral("Pinyin"), QStringLiteral("xj xiang jiao"));
    QCOMPARE(productRow(id), expected);
    QVERIFY(db().lastError().isEmpty());
}

// Runs without a GUI application, which is all the database code under test needs.
void CatalogMaintenanceTest::deleteProduct_removesStockRowAndKeepsLog()
{
    // After the stock-in, deleting the product must take its stock row with it. Exactly one
    // log_entry named 苹果 must remain, so logged history outlives the product.
    QVERIFY(db().addInventory(m_seed.stockedProductId, 1));
    QVERIFY(db().deleteProduct(m_seed.stockedProductId));
    // The count covers the whole table. The unstocked product never had a row, so 0 means the
    // apple's row is gone.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM inventory")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM log_entry WHERE name = '苹果'")).toInt(), 1);
    QVERIFY(productRow(m_seed.stockedProductId).isEmpty());
}

QTEST_GUILESS_MAIN(CatalogMaintenanceTest)
#include "tst_catalog_maintenance.moc"
