// The back-fill of missing search texts on a real database: the rows are
// written straight into the SQLite file (blank names cannot be created
// through the service), the back-fill runs in the QML engine through the
// script the home page uses, and what it fetched and stored is read back.

#include "database/localdatabase.h"
#include "databasetestsupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

namespace {

// Runs the back-fill batch after batch, as the home page does between other
// work, and reports how many rows each fetch asked for and returned.
const QByteArray runnerDocument = R"(
import QtQml
import Tarvos

QtObject {
    function run(batchSize) {
        const limits = []
        const fetched = []
        const recordingDatabase = {
            getProductsMissingPinyin: function (limit) {
                const rows = LocalDatabase.getProductsMissingPinyin(limit)
                limits.push(limit)
                fetched.push(rows.length)
                return rows
            },
            updateProductPinyin: function (id, text) {
                return LocalDatabase.updateProductPinyin(id, text)
            }
        }
        const backfill = ProductSearchPinyin.createBackfill(recordingDatabase, function (name) {
            return ProductSearchPinyin.searchText(name, Pinyin)
        }, batchSize)
        let batches = 0
        while (backfill.nextBatch()) {
            if (++batches > 100)
                break
        }
        return { batches: batches, limits: limits, fetched: fetched }
    }
}
)";

using namespace DatabaseTestSupport;

// Builds the integer lists the QCOMPARE calls set against the arrays that run returns.
QVariantList numbers(std::initializer_list<int> values)
{
    QVariantList list;
    for (int value : values)
        list.append(value);
    return list;
}

// count products named by cycling through four names, or blank when blank is set.
bool insertProducts(int count, bool blank = false)
{
    // Blank names cycle through three kinds of blank by i % 3; other names cycle by i % 4, so the
    // first row (i = 1) is 苹果, then 米, 五常大米 and 绿豆, the order fillsEveryProductInBatchesOf200
    // checks.
    const QString name = blank
            ? QStringLiteral("CASE i % 3 WHEN 0 THEN '' WHEN 1 THEN '   ' ELSE char(12288, 9) END")
            : QStringLiteral("CASE i % 4 WHEN 1 THEN '苹果' WHEN 2 THEN '米' WHEN 3 THEN '五常大米' ELSE '绿豆' END");
    // The recursive CTE yields i from 1 to count, one inserted row per i, all with unit 斤; the
    // result is whether execute succeeded.
    return execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO product (name, unit_type) SELECT %2, '斤' FROM n")
                           .arg(count)
                           .arg(name));
}

int missingCount()
{
    // Counts rows whose search text is empty or only spaces; TRIM without a second argument strips
    // spaces only.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE TRIM(pinyin) = ''")).toInt();
}

QString pinyinOf(int id)
{
    return scalar(QStringLiteral("SELECT pinyin FROM product WHERE id = :id"), {{QStringLiteral(":id"), id}})
            .toString();
}

} // namespace

// The runner object is built once in initTestCase and shared; init only empties the tables and
// drops the test trigger between cases.
class ProductPinyinBackfillTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fillsEveryProductInBatchesOf200();
    void blankNames_endTheBackfill();
    void unfillableProducts_doNotHideLaterOnes();
    void refusedUpdates_endTheBackfill();

private:
    // 200 is the batch size whose fetches the cases check.
    QVariantMap runBackfill(int batchSize = 200);

    QQmlEngine m_engine;
    // Owns the root object created from runnerDocument.
    std::unique_ptr<QObject> m_runner;
};

void ProductPinyinBackfillTest::initTestCase()
{
    // The application's identity is set before the shared database is initialized.
    useApplicationIdentity();
    // Initialized once for the whole run; cases rely on init emptying its tables.
    QVERIFY(LocalDatabase::sharedInstance()->initialize());
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&m_engine);
    // A qrc URL gives the inline document a base URL inside the resources.
    component.setData(runnerDocument, QUrl(QStringLiteral("qrc:/backfill_runner.qml")));
    m_runner.reset(component.create());
    QVERIFY2(m_runner, qPrintable(component.errorString()));
}

void ProductPinyinBackfillTest::init()
{
    // initTestCase does not run again, so the trigger refusedUpdates_endTheBackfill creates is
    // dropped here; otherwise it would refuse updates in later cases.
    clearTables();
    execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_pinyin"));
}

QVariantMap ProductPinyinBackfillTest::runBackfill(int batchSize)
{
    QVariant result;
    // If run cannot be invoked, an empty map comes back and every comparison on it fails.
    if (!QMetaObject::invokeMethod(m_runner.get(), "run", Q_RETURN_ARG(QVariant, result),
                                   Q_ARG(QVariant, batchSize)))
        return {};
    // The JavaScript object arrives as a QVariant holding a QJSValue; toVariant turns its arrays
    // into lists.
    return result.value<QJSValue>().toVariant().toMap();
}

void ProductPinyinBackfillTest::fillsEveryProductInBatchesOf200()
{
    QVERIFY(insertProducts(450));
    const int first = scalar(QStringLiteral("SELECT MIN(id) FROM product")).toInt();
    QCOMPARE(missingCount(), 450);

    // 450 rows with batch size 200: fetches bring 200, 200 and 50, and a fourth brings 0 and ends
    // the run; only the three batches that returned true are counted, and each limit stays 200
    // because every fetched row gets filled.
    const QVariantMap run = runBackfill();
    QCOMPARE(run.value(QStringLiteral("fetched")).toList(), numbers({200, 200, 50, 0}));
    QCOMPARE(run.value(QStringLiteral("limits")).toList(), numbers({200, 200, 200, 200}));
    QCOMPARE(run.value(QStringLiteral("batches")).toInt(), 3);
    QCOMPARE(missingCount(), 0);
    // ids run in insert order from first, so first is the i = 1 row, 苹果.
    QCOMPARE(pinyinOf(first), QStringLiteral("pg pingguo ping guo"));
    QCOMPARE(pinyinOf(first + 1), QStringLiteral("m mi"));
    QCOMPARE(pinyinOf(first + 2), QStringLiteral("wcdm wuchangdami wu chang da mi"));
    QCOMPARE(pinyinOf(first + 3), QStringLiteral("ld lüdou lü dou"));
}

void ProductPinyinBackfillTest::blankNames_endTheBackfill()
{
    QVERIFY(insertProducts(250, true));

    const QVariantMap run = runBackfill();
    // Each blank name is tried once; the fetch that brings none untried ends it.
    QCOMPARE(run.value(QStringLiteral("fetched")).toList(), numbers({200, 250, 250}));
    QCOMPARE(run.value(QStringLiteral("limits")).toList(), numbers({200, 400, 450}));
    // Blank names never get a search text, so all 250 stay missing.
    QCOMPARE(missingCount(), 250);
}

void ProductPinyinBackfillTest::unfillableProducts_doNotHideLaterOnes()
{
    QVERIFY(insertProducts(250, true));
    QVERIFY(insertProducts(30));

    const QVariantMap run = runBackfill();
    // The 200 blanks first, then 400 reaching the 30 named rows behind the 250 blanks, then only
    // the 250 unfillable blanks remain.
    QCOMPARE(run.value(QStringLiteral("fetched")).toList(), numbers({200, 280, 250}));
    QCOMPARE(missingCount(), 250);
    // No blank-named row was given a search text.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE pinyin <> '' AND TRIM(name) = ''")).toInt(), 0);
}

void ProductPinyinBackfillTest::refusedUpdates_endTheBackfill()
{
    QVERIFY(insertProducts(90));
    // The trigger refuses the update for every id divisible by 3, which is 30 of any 90
    // consecutive ids.
    QVERIFY(execute(QStringLiteral("CREATE TRIGGER refuse_pinyin BEFORE UPDATE OF pinyin ON product "
                                   "WHEN NEW.id % 3 = 0 BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    const QVariantMap run = runBackfill();
    // The first batch fills 60 of 90 and has 30 refused; the second fetch brings back those 30 and
    // the run stops.
    QCOMPARE(run.value(QStringLiteral("fetched")).toList(), numbers({90, 30}));
    QCOMPARE(missingCount(), 30);
    // Every row the trigger allowed was filled.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE pinyin = '' AND id % 3 <> 0")).toInt(), 0);
}

QTEST_MAIN(ProductPinyinBackfillTest)

#include "tst_productpinyin_backfill.moc"
