/*
 * Formats each Qt message as one line carrying a timestamp, its type, the source file and line,
 * and the thread id. The line goes to the console, stdout for debug and info and stderr otherwise,
 * and is appended to a dated log file. All state lives in one LoggerState that is never destroyed:
 * the level and the flags are atomics read without the lock, while the names, the path and the
 * open file are guarded by its mutex. install() sets the level, fixes the path and installs the
 * handler, then logs the banner through that handler. The file opens on the first write, rotates
 * once it grows too large, and is closed by setLogDirectory() so that the next write opens the new
 * path.
 */
#include "app/filelogger.h"

#include "app/desktopplatform.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

constexpr int maximumLevel = 4;

struct LoggerState
{
    QMutex mutex;
    // Starts at the most verbose level, so every message passes until install() sets the level.
    std::atomic<int> level{maximumLevel};
    std::atomic<bool> installed{false};
    // Set only when the file cannot be opened. It lives in an anonymous namespace and nothing here
    // clears it, so after one failed open the file is never written again.
    std::atomic<bool> fileWritingDisabled{false};
    QString appName;
    QString directoryOverride;
    QString logPath;
    std::unique_ptr<QFile> file;
    std::unique_ptr<QTextStream> stream;
};

// Never destroyed: a message may arrive from another static's destructor.
LoggerState &state()
{
    static auto *instance = new LoggerState;
    return *instance;
}

QString logPathIn(const QString &directory, const QString &appName)
{
    // Gives "<appName>_yyyyMMdd.log". The date is taken when the path is built, in install() or
    // setLogDirectory(), so a process running past midnight keeps writing to the file of the day
    // it started.
    const QString name = QStringLiteral("%1_%2.log")
                                 .arg(appName, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    return QDir(directory).filePath(name);
}

QString typeText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug");
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Critical");
    case QtFatalMsg:
        return QStringLiteral("Fatal");
    case QtInfoMsg:
        break;
    }
    // Reached for QtInfoMsg and for any type value the switch does not list.
    return QStringLiteral("Info");
}

QString locationText(const QMessageLogContext &context)
{
    // A message logged without file information, or with an empty file name, gets no location
    // part.
    if (!context.file || !*context.file)
        return {};
    QByteArray base(context.file);
    base = base.mid(base.lastIndexOf('/') + 1);
    // Both separators are stripped, so "src/app/x.cpp" and "C:\src\x.cpp" both become "x.cpp";
    // when a separator is absent, lastIndexOf gives -1 and mid(0) keeps the whole text.
    base = base.mid(base.lastIndexOf('\\') + 1);
    base.truncate(511);
    return QStringLiteral("[%1:%2]").arg(QString::fromLocal8Bit(base)).arg(context.line);
}

// Caller holds the mutex.
bool openLogFile(LoggerState &s)
{
    s.file = std::make_unique<QFile>(s.logPath);
    if (!s.file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        const QByteArray reason = "Can't open file to write: " + s.file->errorString().toLocal8Bit() + '\n';
        // Written with fputs rather than qWarning: the caller holds the non-recursive mutex, so a
        // qWarning here would reach writeToFile again and block on that lock.
        std::fputs(reason.constData(), stderr);
        s.file.reset();
        s.fileWritingDisabled = true;
        return false;
    }
    s.stream = std::make_unique<QTextStream>(s.file.get());
    return true;
}

// Caller holds the mutex; the log file is open.
bool rotate(LoggerState &s)
{
    s.stream->flush();
    s.stream.reset();
    s.file->close();
    s.file.reset();

    const QString base = QFileInfo(s.logPath).absoluteFilePath();
    const auto rotated = [&base](int n) { return QStringLiteral("%1.%2").arg(base).arg(n); };
    // With five rotated files: .5 is removed, .4 to .1 each move up by one, and the current file
    // becomes .1. The loop runs downwards so that each rename target has already been freed.
    QFile::remove(rotated(FileLogger::rotatedFileCount));
    for (int n = FileLogger::rotatedFileCount; n >= 2; --n) {
        if (QFile::exists(rotated(n - 1)))
            QFile::rename(rotated(n - 1), rotated(n));
    }
    QFile::rename(base, rotated(1));
    // A fresh file opens at the same path; if that open fails, writing is disabled for good.
    return openLogFile(s);
}

void writeToFile(const QString &line)
{
    LoggerState &s = state();
    // Checked before the lock is taken, so once writing is disabled a message costs no locking.
    if (s.fileWritingDisabled)
        return;
    QMutexLocker lock(&s.mutex);
    if (!s.file && !openLogFile(s))
        return;
    if (!s.stream)
        s.stream = std::make_unique<QTextStream>(s.file.get());
    // The size is checked before each write, so a file can exceed rotationSize by the one line
    // that crossed it.
    if (s.file->size() > FileLogger::rotationSize && !rotate(s))
        return;
    *s.stream << line << '\n';
    // Flushed after every line, so the file is complete up to the last message even if the process
    // dies.
    s.stream->flush();
}

void writeBanner()
{
    const LoggerState &s = state();
    const QString separator(51, QLatin1Char('='));
    // The banner goes out through qInfo, so it passes the handler just installed and is dropped
    // when the level is below 3 (for example TARVOS_LOG_LEVEL=2).
    qInfo().noquote() << separator;
    qInfo() << "[AppName]" << s.appName;
    qInfo() << "[AppVersion]" << QCoreApplication::applicationVersion();
    qInfo() << "[AppPath]" << QCoreApplication::applicationFilePath();
    qInfo() << "[QtVersion]" << QStringLiteral(QT_VERSION_STR);
    qInfo() << "[ProcessId]" << QCoreApplication::applicationPid();
    qInfo() << "[DeviceInfo]";
    qInfo() << "[DeviceId]" << QSysInfo::machineUniqueId();
    qInfo() << "[Manufacturer]" << FileLogger::windowsVersionText();
    qInfo() << "[CPU_ABI]" << QSysInfo::currentCpuArchitecture();
    qInfo() << "[LOG_LEVEL]" << s.level.load();
    qInfo() << "[LOG_PATH]" << s.logPath;
    qInfo().noquote() << separator;
}

} // namespace

int FileLogger::typeVerbosity(QtMsgType type)
{
    // Lower numbers are more severe. With level 2, warnings (2), criticals and fatals are written,
    // while info (3) and debug (4) are dropped.
    switch (type) {
    case QtFatalMsg:
        return 0;
    case QtCriticalMsg:
        return 1;
    case QtWarningMsg:
        return 2;
    case QtInfoMsg:
        return 3;
    case QtDebugMsg:
        break;
    }
    return maximumLevel;
}

void FileLogger::install(const QString &appName, int defaultLevel)
{
    if (appName.isEmpty())
        return;
    LoggerState &s = state();

    bool isNumber = false;
    const int requested = qEnvironmentVariable("TARVOS_LOG_LEVEL").toInt(&isNumber, 10);
    // "7" gives 4, "-1" gives 0, and an unset or non-numeric variable gives defaultLevel, which is
    // not bounded.
    s.level = isNumber ? qBound(0, requested, maximumLevel) : defaultLevel;

    // The level is updated on every call, but the rest runs only once; exchange makes two
    // concurrent first calls install only once.
    if (s.installed.exchange(true))
        return;
    {
        QMutexLocker lock(&s.mutex);
        s.appName = appName;
    }
    // Called with no lock held, because logDirectory() takes the non-recursive mutex itself.
    const QString directory = logDirectory();
    {
        QMutexLocker lock(&s.mutex);
        s.logPath = logPathIn(directory, appName);
    }
    qInstallMessageHandler(&FileLogger::messageHandler);
    writeBanner();
}

void FileLogger::setLogDirectory(const QString &path)
{
    LoggerState &s = state();
    QDir().mkpath(path);
    QMutexLocker lock(&s.mutex);
    s.directoryOverride = path;
    // Before install() the application name is empty, so the name then starts with "_".
    s.logPath = logPathIn(path, s.appName);
    // Closes the current file so that the next write opens under the new path; a disabled file
    // stays disabled.
    if (s.stream)
        s.stream->flush();
    s.stream.reset();
    if (s.file)
        s.file->close();
    s.file.reset();
}

QString FileLogger::logDirectory()
{
    LoggerState &s = state();
    QString directory;
    {
        QMutexLocker lock(&s.mutex);
        directory = s.directoryOverride;
    }
    // Without an override, the folder is log under the application's local data folder; it is
    // created on every call.
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                + QStringLiteral("/log");
    QDir().mkpath(directory);
    return directory;
}

QString FileLogger::windowsVersionText()
{
    return windowsVersionText(DesktopPlatform::createNative()->windowsBuildNumber());
}

QString FileLogger::windowsVersionText(int buildNumber)
{
    // -1 (no Windows build) or 0 falls back to Qt's product name. Otherwise 7601 gives Windows 7,
    // 9600 gives Windows 8, 19045 gives Windows 10, and 22000 upward gives Windows 11.
    if (buildNumber <= 0)
        return QSysInfo::prettyProductName();
    if (buildNumber < 9200)
        return QStringLiteral("Windows 7 build %1").arg(buildNumber);
    if (buildNumber < 10240)
        return QStringLiteral("Windows 8 build %1").arg(buildNumber);
    if (buildNumber > 21999)
        return QStringLiteral("Windows 11 build %1").arg(buildNumber);
    return QStringLiteral("Windows 10 build %1").arg(buildNumber);
}

void FileLogger::messageHandler(QtMsgType type, const QMessageLogContext &context,
                                const QString &message)
{
    // Empty messages, one specific message and messages more verbose than the current level are
    // dropped before any formatting work.
    if (message.isEmpty()
        || message == QLatin1String("Could not get the INetworkConnection instance for the adapter GUID.")
        || state().level < typeVerbosity(type))
        return;

    // Gives for example "<timestamp>[Warning][x.cpp:42][<thread id>]:text"; the location part is
    // empty when there is no file name.
    const QString line = QStringLiteral("%1[%2]%3[%4]:%5")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")),
                                      typeText(type), locationText(context),
                                      QString::number(quintptr(QThread::currentThreadId())), message);

    const QByteArray bytes = line.toLocal8Bit() + '\n';
    // The console line is written even when file writing is disabled.
    FILE *console = (type == QtDebugMsg || type == QtInfoMsg) ? stdout : stderr;
    std::fputs(bytes.constData(), console);
    std::fflush(console);

    writeToFile(line);
}
