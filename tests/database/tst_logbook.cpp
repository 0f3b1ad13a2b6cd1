/*
 * Tests the log kept by LocalDatabase: appending lines, normalising their time text, and reading
 * them back through getLogList. Every test starts from empty tables, and addLine writes a weighing
 * line with fixed values at a chosen time. times reduces a returned page to its OccurredAt values
 * in the order returned. The tests cover trimming, time formats including a clock time skipped by
 * daylight saving, inclusive range bounds, ordering, paging with a Total that counts the whole
 * range, and the clearing of lastError.
 */
#include "database/localdatabase.h"

#include "databasetestsupport.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QtTest>

#include <ctime>

using namespace DatabaseTestSupport;

namespace {

// Keeps the order of the page, which is what the ordering and range checks compare.
QStringList times(const QVariantMap &page)
{
    QStringList result;
    for (const QVariant &row : page.value(QStringLiteral("Data")).toList())
        result << row.toMap().value(QStringLiteral("OccurredAt")).toString();
    return result;
}

} // namespace

class LogbookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void appendLogEntry_storesTrimmedTexts();
    void occurredAt_isNormalisedToStoredFormat_data();
    void occurredAt_isNormalisedToStoredFormat();
    void clockTimeSkippedByDaylightSaving_isStillNormalised_data();
    void clockTimeSkippedByDaylightSaving_isStillNormalised();
    void emptyOccurredAt_isNow();
    void range_includesBothBounds_data();
    void range_includesBothBounds();
    void list_newestFirstThenHigherIdFirst();
    void paging_windowsWithTotalOfWholeRange_data();
    void paging_windowsWithTotalOfWholeRange();
    void successfulList_emptiesLastError();

private:
    LocalDatabase &db() { return *LocalDatabase::sharedInstance(); }
    // Writes a weighing line of weight 1 at price 2, total 2, and reports lastError when the write
    // is refused.
    void addLine(const QString &name, const QString &occurredAt)
    {
        QVERIFY2(db().appendLogEntry(name, 1, QStringLiteral("斤"), 2, 2, QStringLiteral("称重"), occurredAt),
                 qPrintable(db().lastError()));
    }
};

void LogbookTest::initTestCase()
{
    useApplicationIdentity();
    QVERIFY(db().initialize());
}

void LogbookTest::init()
{
    clearTables();
}

void LogbookTest::appendLogEntry_storesTrimmedTexts()
{
    // The refused call leaves an error text, so the empty lastError checked after the append shows
    // that the append cleared it.
    QVERIFY(!db().createCategory(QString()));
    QVERIFY(db().appendLogEntry(QStringLiteral(" 苹果 "), 1.25, QStringLiteral(" 斤 "), 6.5, 8.125,
                                QStringLiteral(" 称重 "), QStringLiteral("2024-03-05 08:09:10")));
    QVERIFY(db().lastError().isEmpty());
    const QVariantMap line = db().getLogList().value(QStringLiteral("Data")).toList().first().toMap();
    // QVariantMap keys come back sorted, so this requires exactly these eight fields and no
    // others.
    QCOMPARE(line.keys(), QStringList({"Id", "Name", "OccurredAt", "TotalAmount", "Type", "Unit", "UnitPrice",
                                       "Weight"}));
    QCOMPARE(line.value(QStringLiteral("Name")).toString(), QStringLiteral("苹果"));
    QCOMPARE(line.value(QStringLiteral("Weight")).toDouble(), 1.25);
    QCOMPARE(line.value(QStringLiteral("Unit")).toString(), QStringLiteral("斤"));
    QCOMPARE(line.value(QStringLiteral("UnitPrice")).toDouble(), 6.5);
    QCOMPARE(line.value(QStringLiteral("TotalAmount")).toDouble(), 8.125);
    QCOMPARE(line.value(QStringLiteral("Type")).toString(), QStringLiteral("称重"));

    // An omitted unit is the empty text, not NULL.
    QVERIFY(db().appendLogEntry(QStringLiteral("梨"), 1, QString(), 1, 1, QStringLiteral("称重")));
}

void LogbookTest::occurredAt_isNormalisedToStoredFormat_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("stored format") << QStringLiteral("2024-03-05 08:09:10") << QStringLiteral("2024-03-05 08:09:10");
    QTest::newRow("blanks around") << QStringLiteral("  2024-03-05 08:09:10 ") << QStringLiteral("2024-03-05 08:09:10");
    QTest::newRow("minutes only") << QStringLiteral("2024-03-05 08:09") << QStringLiteral("2024-03-05 08:09:00");
    QTest::newRow("ISO with T") << QStringLiteral("2024-03-05T08:09:10") << QStringLiteral("2024-03-05 08:09:10");
    QTest::newRow("ISO with milliseconds") << QStringLiteral("2024-03-05T08:09:10.987")
                                           << QStringLiteral("2024-03-05 08:09:10");
    // An offset or a Z is dropped, not converted: the stored value is the clock time as written.
    QTest::newRow("ISO with offset keeps clock time") << QStringLiteral("2024-03-05T23:30:00+08:00")
                                                      << QStringLiteral("2024-03-05 23:30:00");
    QTest::newRow("ISO in UTC keeps clock time") << QStringLiteral("2024-12-31T23:59:59Z")
                                                 << QStringLiteral("2024-12-31 23:59:59");
    // Text that is not a time is stored trimmed but otherwise unchanged, and so is an impossible
    // date such as 30 February.
    QTest::newRow("no time kept trimmed") << QStringLiteral("  昨天下午 ") << QStringLiteral("昨天下午");
    QTest::newRow("impossible date kept") << QStringLiteral("2024-02-30 10:00:00")
                                          << QStringLiteral("2024-02-30 10:00:00");
}

void LogbookTest::occurredAt_isNormalisedToStoredFormat()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    addLine(QStringLiteral("苹果"), given);
    QCOMPARE(times(db().getLogList()), QStringList{stored});
}

void LogbookTest::clockTimeSkippedByDaylightSaving_isStillNormalised_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    // In the zone below, clocks go from 02:00 to 03:00 on 2024-03-31.
    QTest::newRow("stored format") << QStringLiteral("2024-03-31 02:30:00") << QStringLiteral("2024-03-31 02:30:00");
    QTest::newRow("minutes only") << QStringLiteral("2024-03-31 02:30") << QStringLiteral("2024-03-31 02:30:00");
    QTest::newRow("ISO with T") << QStringLiteral("2024-03-31T02:30:15") << QStringLiteral("2024-03-31 02:30:15");
    QTest::newRow("ISO with milliseconds") << QStringLiteral("2024-03-31T02:59:59.999")
                                           << QStringLiteral("2024-03-31 02:59:59");
    // Unlike the valid "minutes only" row, the impossible date keeps its text as given and gets no
    // added seconds.
    QTest::newRow("impossible date still kept") << QStringLiteral("2024-02-30 02:30") << QStringLiteral("2024-02-30 02:30");
}

void LogbookTest::clockTimeSkippedByDaylightSaving_isStillNormalised()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    // The old TZ value, and whether it was set at all, are saved so the guard can restore it and
    // rerun tzset, keeping the zone from leaking into later tests.
    const QByteArray zoneBefore = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto restoreZone = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zoneBefore);
        else
            qunsetenv("TZ");
        tzset();
    });
    // A zone rule in POSIX form needs no zone database on the machine.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    tzset();
    // Confirms the zone took effect: 02:30 on that day does not exist as local time, so QDateTime
    // parsing gives an invalid value.
    QVERIFY(!QDateTime::fromString(QStringLiteral("2024-03-31 02:30:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                     .isValid());

    addLine(QStringLiteral("苹果"), given);
    QCOMPARE(times(db().getLogList()), QStringList{stored});
    // A range whose two bounds both equal the stored text must still find the line.
    QCOMPARE(db().getLogList(stored, stored).value(QStringLiteral("Total")).toInt(), 1);
}

void LogbookTest::emptyOccurredAt_isNow()
{
    // A one-second margin on each side allows for rounding to whole seconds; blank time text must
    // be replaced by the current local time in the stored format.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    addLine(QStringLiteral("苹果"), QStringLiteral("   "));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    const QDateTime stored = QDateTime::fromString(times(db().getLogList()).value(0),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(stored.isValid());
    QVERIFY(stored >= before && stored <= after);
}

void LogbookTest::range_includesBothBounds_data()
{
    QTest::addColumn<QString>("startAt");
    QTest::addColumn<QString>("endAt");
    QTest::addColumn<QStringList>("expected");
    const QString a = QStringLiteral("2024-03-05 10:00:00");
    const QString b = QStringLiteral("2024-03-05 11:00:00");
    const QString c = QStringLiteral("2024-03-05 12:00:00");
    QTest::newRow("both open") << QString() << QString() << QStringList{c, b, a};
    QTest::newRow("bounds equal to first and last") << a << c << QStringList{c, b, a};
    QTest::newRow("start equal to a line") << b << QString() << QStringList{c, b};
    // A blank start counts as an open bound; the "bounds normalised first" row shows bounds are
    // converted the same way as stored times before comparing.
    QTest::newRow("end equal to a line") << QStringLiteral("  ") << b << QStringList{b, a};
    QTest::newRow("one instant") << b << b << QStringList{b};
    QTest::newRow("bounds normalised first") << QStringLiteral("2024-03-05T11:00") << QStringLiteral("2024-03-05 11:00")
                                             << QStringList{b};
    QTest::newRow("one second past") << QStringLiteral("2024-03-05 12:00:01") << QString() << QStringList{};
    // A start after the end matches nothing, and Total is then 0.
    QTest::newRow("reversed") << c << a << QStringList{};
}

void LogbookTest::range_includesBothBounds()
{
    QFETCH(QString, startAt);
    QFETCH(QString, endAt);
    QFETCH(QStringList, expected);
    // Lines are added out of time order, so the newest-first result cannot come from insertion
    // order.
    addLine(QStringLiteral("甲"), QStringLiteral("2024-03-05 11:00:00"));
    addLine(QStringLiteral("乙"), QStringLiteral("2024-03-05 10:00:00"));
    addLine(QStringLiteral("丙"), QStringLiteral("2024-03-05 12:00:00"));
    const QVariantMap page = db().getLogList(startAt, endAt);
    QCOMPARE(times(page), expected);
    QCOMPARE(page.value(QStringLiteral("Total")).toInt(), expected.size());
}

void LogbookTest::list_newestFirstThenHigherIdFirst()
{
    addLine(QStringLiteral("一"), QStringLiteral("2024-03-05 10:00:00"));
    addLine(QStringLiteral("二"), QStringLiteral("2024-03-05 10:00:00"));
    addLine(QStringLiteral("三"), QStringLiteral("2024-03-04 09:00:00"));
    QStringList order;
    for (const QVariant &row : db().getLogList().value(QStringLiteral("Data")).toList())
        order << row.toMap().value(QStringLiteral("Name")).toString();
    // 一 and 二 share a time, and the later-inserted 二 comes first.
    QCOMPARE(order, QStringList({"二", "一", "三"}));
}

void LogbookTest::paging_windowsWithTotalOfWholeRange_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default size holds all") << 0 << 100 << QStringList{"05", "04", "03", "02", "01"};
    QTest::newRow("second page of two") << 1 << 2 << QStringList{"03", "02"};
    // Five lines are named after their minutes and listed 05 to 01. A page size of 0 counts as 1,
    // so page 3 skips three lines and returns "02"; a negative index counts as page 0.
    QTest::newRow("size 0 means one line") << 3 << 0 << QStringList{"02"};
    QTest::newRow("negative index is the first page") << -1 << 2 << QStringList{"05", "04"};
    QTest::newRow("past the end") << 9 << 2 << QStringList{};
    // Page 2^30 of 8 lines needs an offset of 2^33, which does not fit in 32 bits; the result must
    // be empty rather than a wrapped-around page.
    QTest::newRow("offset beyond 32 bits") << (1 << 30) << 8 << QStringList{};
}

void LogbookTest::paging_windowsWithTotalOfWholeRange()
{
    QFETCH(int, pageIndex);
    QFETCH(int, pageSize);
    QFETCH(QStringList, expected);
    for (int minute = 1; minute <= 5; ++minute)
        addLine(QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')),
                QStringLiteral("2024-03-05 10:%1:00").arg(minute, 2, 10, QLatin1Char('0')));
    const QVariantMap page = db().getLogList(QString(), QString(), pageIndex, pageSize);
    QStringList names;
    for (const QVariant &row : page.value(QStringLiteral("Data")).toList())
        names << row.toMap().value(QStringLiteral("Name")).toString();
    QCOMPARE(names, expected);
    // Total counts every line in the range, whatever page is returned.
    QCOMPARE(page.value(QStringLiteral("Total")).toInt(), 5);
}

void LogbookTest::successfulList_emptiesLastError()
{
    // An empty name is refused with its message, and a later successful list call must clear
    // lastError.
    QVERIFY(!db().appendLogEntry(QString(), 0, QString(), 0, 0, QString()));
    QCOMPARE(db().lastError(), QStringLiteral("日志名称不能为空"));
    db().getLogList();
    QVERIFY(db().lastError().isEmpty());
}

QTEST_GUILESS_MAIN(LogbookTest)
#include "tst_logbook.moc"
