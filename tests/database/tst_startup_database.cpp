/*
 * Launches the startup probe binary as a separate process, with XDG_DATA_HOME pointed at a per-row
 * folder under the test root, and reads its merged output. One row leaves that folder empty. The
 * other places a file where the application's data folder must go, so the database directory
 * cannot be created. The probe prints "probe key=value" lines, and the test checks that the window
 * is visible in both rows, that ready matches whether the database opened, and that path and error
 * are filled or empty to match.
 */
#include "databasetestsupport.h"
#include "testpaths.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// The real start-up (through the probe binary) opens the database before the
// engine exists; a database that cannot open must not keep the window away.
class StartupDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void startup_initialisesDatabaseBeforeQml_data();
    void startup_initialisesDatabaseBeforeQml();
};

void StartupDatabaseTest::startup_initialisesDatabaseBeforeQml_data()
{
    QTest::addColumn<bool>("blockDataFolder");
    QTest::addColumn<QString>("expectedReady");
    QTest::newRow("the window comes up even when the database cannot open") << true << QStringLiteral("false");
    QTest::newRow("a clean data folder gets its database") << false << QStringLiteral("true");
}

void StartupDatabaseTest::startup_initialisesDatabaseBeforeQml()
{
    QFETCH(bool, blockDataFolder);
    QFETCH(QString, expectedReady);

    // The first 12 characters of the row tag name the folder ("the window c" and "a clean data"),
    // so the two rows never share a database.
    const QString dataHome = QDir(TestPaths::testRoot()).filePath(QLatin1String(QTest::currentDataTag()).left(12));
    const QString appData = QDir(dataHome).filePath(QStringLiteral("Lumiro/Lumiro"));
    if (blockDataFolder)
        QVERIFY(!DatabaseTestSupport::makeFile(appData, 4).isEmpty());

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("LUMIRO_PROBE_ROOT"), QStringLiteral(DATABASE_PROBE_QML));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(STARTUP_PROBE), {});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAll());
    // The probe must exit normally with code 0 even when the database could not open.
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0, qPrintable(output));

    QVERIFY2(output.contains(QStringLiteral("probe visible=true ready=") + expectedReady), qPrintable(output));
    if (blockDataFolder) {
        // An empty path prints as "probe path=" directly followed by the newline.
        QVERIFY2(output.contains(QStringLiteral("probe path=\n")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("probe error=无法创建本地数据库目录: ") + appData),
                 qPrintable(output));
    } else {
        // When the folder is usable, the database file lies under the application data folder in
        // db.
        QVERIFY2(output.contains(QStringLiteral("probe path=") + appData + QStringLiteral("/db/tarvos.sqlite3")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("probe error=\n")), qPrintable(output));
    }
}

QTEST_GUILESS_MAIN(StartupDatabaseTest)
#include "tst_startup_database.moc"
