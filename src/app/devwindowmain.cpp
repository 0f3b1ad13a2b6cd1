// lumiro-devwindow: opens one developer test window of the module with the
// application's own start-up, or lists the windows when called without one.

#include "app/devwindowcatalog.h"
#include "app/settingsstore.h"
#include "app/startup.h"
#include "database/localdatabase.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Exit code for a bad command line or an unknown window name, apart from the 1 that --check
// returns on warnings and the -1 for a document that gave no root object.
constexpr int unknownWindowExitCode = 2;

void printLine(FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

void printUsage(FILE *stream)
{
    printLine(stream, QStringLiteral("usage: lumiro-devwindow [--check] [WINDOW]\n"
                                     "Opens a developer test window; without WINDOW lists them.\n"
                                     "--check  opens the window, then exits: 0 when it came up without a warning."));
}

void listWindows()
{
    printLine(stdout, QStringLiteral("Test windows (lumiro-devwindow WINDOW):"));
    for (const QString &name : DevWindowCatalog::names())
        printLine(stdout, QStringLiteral("  ") + name);
}

// The windows change what the application keeps: say where, and how to keep
// them away from it.
void warnAboutRealData()
{
    const std::unique_ptr<QSettings> settings(SettingsStore::openNativeSettings());
    printLine(stderr, QStringLiteral(
            "lumiro-devwindow: the test windows work on Lumiro's real settings (%1) and database (%2), "
            "as the application would; the settings window's clear buttons remove every setting. "
            "Set XDG_CONFIG_HOME and XDG_DATA_HOME to other folders to keep them apart.")
            .arg(settings->fileName(), LocalDatabase::sharedInstance()->databasePath()));
}

int warningCount = 0;
QtMessageHandler previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Everything above debug and info counts (warnings, criticals and fatals), and every message
    // is still passed on to the handler that was installed before, so console output is unchanged.
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warningCount;
    previousHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    bool check = false;
    QString name;
    // At most one positional name is accepted: "A B" or an unknown option such as "-x" prints the
    // usage to stderr and exits with 2, while --help exits with 0 as soon as it is reached.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--check")) {
            check = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            printUsage(stdout);
            return 0;
        } else if (argument.startsWith(QLatin1Char('-')) || !name.isEmpty()) {
            printUsage(stderr);
            return unknownWindowExitCode;
        } else {
            name = argument;
        }
    }

    // Without a name the windows are listed and nothing starts, even when --check was given.
    if (name.isEmpty()) {
        listWindows();
        return 0;
    }
    const QUrl document = DevWindowCatalog::documentUrl(name);
    if (document.isEmpty()) {
        printLine(stderr, QStringLiteral("lumiro-devwindow: there is no test window named '%1'. Test windows: %2")
                                  .arg(name, DevWindowCatalog::names().join(QStringLiteral(", "))));
        return unknownWindowExitCode;
    }

    Startup::prepareProcess();
    QGuiApplication app(argc, argv);
    Startup::prepareApplication();
    warnAboutRealData();

    // Installed before the engine exists so that warnings raised while the document loads are
    // counted too.
    if (check)
        previousHandler = qInstallMessageHandler(countingHandler);
    QQmlApplicationEngine engine;
    Startup::prepareEngine(engine);
    Startup::loadRootDocument(engine, document);
    // A document that failed to load leaves no root object; the program then exits with -1 without
    // entering the event loop.
    if (engine.rootObjects().isEmpty())
        return -1;
    if (check) {
        // One turn of the event loop: what the window defers runs first.
        QTimer::singleShot(0, &app, [] {
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                // A single warning, for example one from a failing binding, makes the exit code 1.
                QCoreApplication::exit(warningCount == 0 ? 0 : 1);
            });
        });
    }
    // Returns the code passed to QCoreApplication::exit, so under --check it is the 0 or 1 set by
    // the timer.
    return QGuiApplication::exec();
}
