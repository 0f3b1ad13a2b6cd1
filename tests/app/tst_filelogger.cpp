/*
 * Tests the file logger from outside. Each test runs logger_probe, whose path comes from
 * LOGGER_PROBE, as a child process with a controlled TARVOS_LOG_LEVEL and usually a freshly
 * emptied folder under the test root. It then reads today's log file and the captured console
 * streams. The cases cover the level and its environment override, the line format, the default
 * folder, the start-up banner, an empty application name, rotation by size and an unwritable
 * folder; windowsVersionText is called directly.
 */
#include "app/filelogger.h"
#include "testfiles.h"
#include "testpaths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

namespace {

struct ProbeRun
{
    QString out;
    QString err;
    int exitCode = -1;
};

ProbeRun runProbe(const QStringList &args, const QString &levelVariable = QString(),
                  bool setLevelVariable = false)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited variable is removed first, so the outer environment cannot change the level.
    // It is set again, possibly to an empty string, only when setLevelVariable is true.
    env.remove(QStringLiteral("TARVOS_LOG_LEVEL"));
    if (setLevelVariable)
        env.insert(QStringLiteral("TARVOS_LOG_LEVEL"), levelVariable);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(LOGGER_PROBE), args);
    ProbeRun run;
    // On a timeout the output stays empty and the exit code stays -1, so the caller's checks fail.
    if (!probe.waitForFinished(30000))
        return run;
    run.out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(probe.readAllStandardError());
    run.exitCode = probe.exitCode();
    return run;
}

QString readText(const QString &path)
{
    return QString::fromUtf8(TestFiles::read(path));
}

QString todaysFile(const QString &folder, const QString &name = QStringLiteral("Lumiro"))
{
    // The name is <name>_<today as yyyyMMdd>.log inside the folder.
    return QDir(folder).filePath(
            QStringLiteral("%1_%2.log").arg(name, QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
}

QString freshFolder(const QString &name)
{
    const QString folder = QDir(TestPaths::testRoot()).filePath(QStringLiteral("logs/") + name);
    // The folder is emptied and recreated, so files from an earlier run cannot satisfy the checks.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

const QStringList everyType{QStringLiteral("debug:message-debug"), QStringLiteral("info:message-info"),
                            QStringLiteral("warning:message-warning"),
                            QStringLiteral("critical:message-critical")};

} // namespace

class FileLoggerTest : public QObject
{
    Q_OBJECT

private slots:
    void level_followsEnvironmentLimitedToRange_data();
    void level_followsEnvironmentLimitedToRange();
    void line_hasTimeTypeLocationThreadAndText();
    void defaultFolder_isLogUnderLocalData();
    void banner_isWrittenOnceAtFirstInstall();
    void emptyApplicationName_installsNothing();
    void logFile_pastSizeLimit_isRotated_data();
    void logFile_pastSizeLimit_isRotated();
    void unwritableFolder_reportsOnceAndStopsTrying();
    void windowsVersionText_data();
    void windowsVersionText();
};

void FileLoggerTest::level_followsEnvironmentLimitedToRange_data()
{
    QTest::addColumn<bool>("setVariable");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<int>("defaultLevel");
    QTest::addColumn<int>("level");
    // The columns are whether the variable is set, its value, the --level passed and the level
    // expected to take effect. Values are limited to 0..4, and an empty or non-numeric value keeps
    // the --level default.
    QTest::newRow("unset: default") << false << QString() << 3 << 3;
    QTest::newRow("empty: default") << true << QString() << 1 << 1;
    QTest::newRow("2") << true << "2" << 4 << 2;
    QTest::newRow("9 is limited to 4") << true << "9" << 0 << 4;
    QTest::newRow("-3 is limited to 0") << true << "-3" << 4 << 0;
    QTest::newRow("not a number: default") << true << "verbose" << 2 << 2;
}

void FileLoggerTest::level_followsEnvironmentLimitedToRange()
{
    QFETCH(bool, setVariable);
    QFETCH(QString, variable);
    QFETCH(int, defaultLevel);
    QFETCH(int, level);
    // The data tag names the folder, so each row gets its own log.
    const QString folder = freshFolder(QString::fromLatin1(QTest::currentDataTag()));

    const ProbeRun run = runProbe(QStringList{QStringLiteral("--dir"), folder, QStringLiteral("--level"),
                                              QString::number(defaultLevel)} + everyType,
                                  variable, setVariable);
    QCOMPARE(run.exitCode, 0);

    const QString file = readText(todaysFile(folder));
    // The level a type needs. Level n writes every type whose number is at most n: level 2 writes
    // critical and warning, but not info or debug.
    const QList<std::pair<QString, int>> types{{QStringLiteral("critical"), 1}, {QStringLiteral("warning"), 2},
                                               {QStringLiteral("info"), 3}, {QStringLiteral("debug"), 4}};
    for (const auto &[type, verbosity] : types) {
        const QString text = QStringLiteral("]:message-") + type + QLatin1Char('\n');
        const bool written = level >= verbosity;
        // Info and debug are expected on standard output, warning and critical on standard error.
        const QString &console = verbosity >= 3 ? run.out : run.err;
        QVERIFY2(file.contains(text) == written, qPrintable(type + QStringLiteral(" in file")));
        QVERIFY2(console.contains(text) == written, qPrintable(type + QStringLiteral(" on console")));
    }
    // The banner's [LOG_LEVEL] line, showing the level in effect, appears only from level 3 up.
    QCOMPARE(file.contains(QStringLiteral("[LOG_LEVEL] %1\n").arg(level)), level >= 3);
}

void FileLoggerTest::line_hasTimeTypeLocationThreadAndText()
{
    const QString folder = freshFolder(QStringLiteral("format"));
    // The second message, "warning:", has empty text.
    const ProbeRun run = runProbe({QStringLiteral("--dir"), folder, QStringLiteral("--level"), QStringLiteral("2"),
                                   QStringLiteral("warning:净重 1.25 kg"), QStringLiteral("warning:")});
    // The whole output must be exactly this one line: date, time with milliseconds, type,
    // logger_probe.cpp and the line of the call, a numeric thread id, then the text. So neither a
    // banner (level 2) nor the empty second message may appear, in the file or on standard error.
    const QRegularExpression line(QStringLiteral(
            "^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\[Warning\\]\\[logger_probe\\.cpp:\\d+\\]"
            "\\[\\d+\\]:净重 1\\.25 kg\\n$"));
    QVERIFY2(line.match(readText(todaysFile(folder))).hasMatch(), qPrintable(readText(todaysFile(folder))));
    QVERIFY2(line.match(run.err).hasMatch(), qPrintable(run.err));
}

void FileLoggerTest::defaultFolder_isLogUnderLocalData()
{
    // Without --dir, the log is expected under XDG_DATA_HOME in Lumiro/Lumiro/log, named after
    // --name.
    const QString folder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Lumiro/Lumiro/log"));
    const ProbeRun run = runProbe({QStringLiteral("--name"), QStringLiteral("Scale"), QStringLiteral("--level"),
                                   QStringLiteral("2"), QStringLiteral("warning:default-folder")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readText(todaysFile(folder, QStringLiteral("Scale"))).contains(QStringLiteral("default-folder")));
}

void FileLoggerTest::banner_isWrittenOnceAtFirstInstall()
{
    const QString folder = freshFolder(QStringLiteral("banner"));
    const ProbeRun run = runProbe({QStringLiteral("--dir"), folder, QStringLiteral("--level"), QStringLiteral("4"),
                                   QStringLiteral("--install-again"), QStringLiteral("2"),
                                   QStringLiteral("debug:after-second-install"),
                                   QStringLiteral("warning:still-logged")});
    const QString file = readText(todaysFile(folder));
    // A line of 51 '=' characters; two of them frame the banner.
    const QString separator(51, QLatin1Char('='));
    QCOMPARE(file.count(QStringLiteral("]:") + separator + QLatin1Char('\n')), 2);
    // A single [AppName] line shows that the second install wrote no second banner.
    QCOMPARE(file.count(QStringLiteral("[AppName]")), 1);
    QVERIFY(file.contains(QStringLiteral("]:[AppName] \"Lumiro\"\n")));
    QVERIFY(file.contains(QStringLiteral("]:[QtVersion] \"%1\"\n").arg(QStringLiteral(QT_VERSION_STR))));
    QVERIFY(file.contains(QStringLiteral("]:[LOG_LEVEL] 4\n")));
    QVERIFY(file.contains(QStringLiteral("]:[LOG_PATH] \"%1\"\n").arg(todaysFile(folder))));
    QVERIFY(file.contains(QStringLiteral("]:[Manufacturer] \"%1\"\n").arg(QSysInfo::prettyProductName())));
    // The missing debug line shows that the second install's level 2 took effect.
    QVERIFY(!file.contains(QStringLiteral("after-second-install")));
    QVERIFY(file.contains(QStringLiteral("still-logged")));
}

void FileLoggerTest::emptyApplicationName_installsNothing()
{
    const QString folder = freshFolder(QStringLiteral("unnamed"));
    const ProbeRun run = runProbe({QStringLiteral("--dir"), folder, QStringLiteral("--name"), QString(),
                                   QStringLiteral("warning:not-for-a-file")});
    // An empty --name must create no file and write nothing to standard error in the logger's
    // format.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QVERIFY(!run.err.contains(QStringLiteral("[Warning]")));
}

void FileLoggerTest::logFile_pastSizeLimit_isRotated_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("rotated");
    // Exactly 10 MiB triggers rotation and one byte less does not, so the limit is reached at 10
    // MiB or more.
    QTest::newRow("10 MiB") << qint64(10 * 1024 * 1024) << true;
    QTest::newRow("one byte short of 10 MiB") << qint64(10 * 1024 * 1024 - 1) << false;
}

void FileLoggerTest::logFile_pastSizeLimit_isRotated()
{
    QFETCH(qint64, size);
    QFETCH(bool, rotated);
    const QString folder = freshFolder(QString::fromLatin1(QTest::currentDataTag()));
    const QString log = todaysFile(folder);
    // The existing log has the given size, and backups .1 to .5 each hold their own number.
    QVERIFY(TestFiles::write(log, QByteArray(size, 'x')));
    for (int n = 1; n <= 5; ++n)
        QVERIFY(TestFiles::write(QStringLiteral("%1.%2").arg(log).arg(n), QByteArray::number(n)));

    runProbe({QStringLiteral("--dir"), folder, QStringLiteral("--level"), QStringLiteral("2"),
              QStringLiteral("warning:after-rotation")});

    if (!rotated) {
        // Without rotation, the line was appended to the existing file and the .5 backup is
        // untouched.
        QVERIFY(QFileInfo(log).size() > size);
        QCOMPARE(readText(log + QStringLiteral(".5")), QStringLiteral("5"));
        return;
    }
    // After rotation, the old log became .1 and each backup .n moved to .n+1. The old .5 was
    // dropped, so there is no .6, and a new small log holds only the new line.
    QVERIFY(readText(log).endsWith(QStringLiteral("]:after-rotation\n")));
    QVERIFY(QFileInfo(log).size() < 200);
    QCOMPARE(QFileInfo(log + QStringLiteral(".1")).size(), size);
    for (int n = 2; n <= 5; ++n)
        QCOMPARE(readText(QStringLiteral("%1.%2").arg(log).arg(n)), QString::number(n - 1));
    QVERIFY(!QFileInfo::exists(log + QStringLiteral(".6")));
}

void FileLoggerTest::unwritableFolder_reportsOnceAndStopsTrying()
{
    // A folder below a plain file can never be created, not even by root.
    const QString blocker = QDir(freshFolder(QStringLiteral("blocked"))).filePath(QStringLiteral("file"));
    QVERIFY(TestFiles::write(blocker, "x"));
    // The log folder lies below a plain file, so it can never be created. For three messages,
    // exactly one error must report that the file cannot be opened, and the messages must still
    // reach the console.
    const ProbeRun run = runProbe({QStringLiteral("--dir"), blocker + QStringLiteral("/log"), QStringLiteral("--level"),
                                   QStringLiteral("2"), QStringLiteral("warning:first"),
                                   QStringLiteral("warning:second"), QStringLiteral("critical:third")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count(QStringLiteral("Can't open file to write: ")), 1);
    QVERIFY(run.err.contains(QStringLiteral("]:third\n")));
}

void FileLoggerTest::windowsVersionText_data()
{
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("text");
    // A build of -1 gives the generic product name. Builds from 22000 up are expected as Windows
    // 11 and 21999 as Windows 10; the other rows fix the lower bands.
    QTest::newRow("no build number") << -1 << QSysInfo::prettyProductName();
    QTest::newRow("7") << 7601 << "Windows 7 build 7601";
    QTest::newRow("8") << 9600 << "Windows 8 build 9600";
    QTest::newRow("10") << 19045 << "Windows 10 build 19045";
    QTest::newRow("10, last") << 21999 << "Windows 10 build 21999";
    QTest::newRow("11") << 22000 << "Windows 11 build 22000";
}

void FileLoggerTest::windowsVersionText()
{
    QFETCH(int, build);
    QFETCH(QString, text);
    QCOMPARE(FileLogger::windowsVersionText(build), text);
}

QTEST_GUILESS_MAIN(FileLoggerTest)
#include "tst_filelogger.moc"
