/*
 * Runs the developer window launcher, whose path comes from DEVWINDOW_LAUNCHER, as a child process
 * without a display. launch() collects its exit code and both output streams. The tests check the
 * listing printed without a name, the error for an unknown name, that every window passes --check,
 * and the warnings about the real settings file and database paths.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

struct Run
{
    // -1000 marks a run that timed out or crashed; no comparison in these tests expects that
    // value.
    int exitCode = -1000;
    QString out;
    QString err;
};

Run launch(const QStringList &arguments)
{
    QProcess launcher;
    launcher.start(QStringLiteral(DEVWINDOW_LAUNCHER), arguments);
    Run run;
    // Waits up to 60 seconds. On a timeout or crash the process is killed and waited for, and the
    // Run keeps its defaults, so the caller's checks fail.
    if (!launcher.waitForFinished(60000) || launcher.exitStatus() != QProcess::NormalExit) {
        launcher.kill();
        launcher.waitForFinished();
        return run;
    }
    run.exitCode = launcher.exitCode();
    run.out = QString::fromLocal8Bit(launcher.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(launcher.readAllStandardError());
    return run;
}

// Every window the launcher offers.
const QStringList windows{
    QStringLiteral("AlphabetKeyboardPopupTest"), QStringLiteral("AlphabetKeyboardTest"),
    QStringLiteral("CustomRectangleTest"), QStringLiteral("IconsTest"), QStringLiteral("NetworkTest"),
    QStringLiteral("NumericKeypadPopupTest"), QStringLiteral("NumericKeypadTest"), QStringLiteral("PinyinTest"),
    QStringLiteral("QrCodeItemTest"), QStringLiteral("RouterDualModeTest"), QStringLiteral("RouterTest"),
    QStringLiteral("SerialPortManagerTest"), QStringLiteral("SettingsStoreTest"), QStringLiteral("UITest")};

} // namespace

// The developer window launcher as a developer runs it (headless here).
class DevWindowLauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void withoutName_listsEveryWindow();
    void unknownName_failsWithAClearError();
    void everyWindow_opensWithoutWarning_data();
    void everyWindow_opensWithoutWarning();
    void start_warnsAboutTheRealDataAndHonoursXdgFolders();
};

void DevWindowLauncherTest::withoutName_listsEveryWindow()
{
    const Run run = launch({});
    QCOMPARE(run.exitCode, 0);
    QStringList listed;
    // Window names are the lines indented by two spaces; other lines of the listing are skipped,
    // and the names must appear in the same order as in windows.
    for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("  ")))
            listed.append(line.trimmed());
    }
    QCOMPARE(listed, windows);
}

void DevWindowLauncherTest::unknownName_failsWithAClearError()
{
    const Run run = launch({QStringLiteral("NoSuchWindow")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QLatin1String("there is no test window named 'NoSuchWindow'")), qPrintable(run.err));
    // The error must also name at least one real window, and standard output must stay empty.
    QVERIFY2(run.err.contains(QLatin1String("SerialPortManagerTest")), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void DevWindowLauncherTest::everyWindow_opensWithoutWarning_data()
{
    QTest::addColumn<QString>("window");
    // One data row per window, tagged with the window's name.
    for (const QString &window : windows)
        QTest::newRow(qPrintable(window)) << window;
}

// --check loads the window with the application's start-up, lets it settle
// for one turn of the event loop and exits: 0 only without any warning.
void DevWindowLauncherTest::everyWindow_opensWithoutWarning()
{
    QFETCH(QString, window);
    const Run run = launch({QStringLiteral("--check"), window});
    // On failure, the message shows the exit code and the launcher's standard error.
    QVERIFY2(run.exitCode == 0, qPrintable(QStringLiteral("exit %1:\n%2").arg(run.exitCode).arg(run.err)));
}

void DevWindowLauncherTest::start_warnsAboutTheRealDataAndHonoursXdgFolders()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // The test environment must set both XDG folders, so the paths the launcher prints can be
    // predicted.
    QVERIFY(!config.isEmpty() && !data.isEmpty());
    const Run run = launch({QStringLiteral("--check"), QStringLiteral("UITest")});
    QCOMPARE(run.exitCode, 0);
    const QString settingsFile = QDir(config).filePath(QStringLiteral("Lumiro/Lumiro.json"));
    // The expected paths are <config>/Lumiro/Lumiro.json for the settings and
    // <data>/Lumiro/Lumiro/db/tarvos.sqlite3 for the database; the database must also exist after
    // the run.
    const QString database = QDir(data).filePath(QStringLiteral("Lumiro/Lumiro/db/tarvos.sqlite3"));
    QVERIFY2(run.err.contains(QLatin1String("real settings (") + settingsFile + QLatin1Char(')')), qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("database (") + database + QLatin1Char(')')), qPrintable(run.err));
    QVERIFY2(run.err.contains(QLatin1String("XDG_CONFIG_HOME")), qPrintable(run.err));
    QVERIFY(QFileInfo::exists(database));
}

QTEST_GUILESS_MAIN(DevWindowLauncherTest)

#include "tst_devwindow_launcher.moc"
