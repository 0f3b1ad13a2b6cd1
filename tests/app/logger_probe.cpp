/*
 * Command-line helper that a test starts as a child process. It sets the application identity,
 * reads option pairs, installs the file logger once, or a second time with --install-again, and
 * then sends each remaining argument through Qt's message functions, so the caller can inspect the
 * log file and the console.
 */
#include "app/filelogger.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QDebug>

// logger_probe [--dir D] [--name N] [--level L] [--install-again L] [type:text ...]
// Installs the file logger as a program would and logs the given messages
// (type: debug, info, warning or critical).
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Startup::setApplicationIdentity();
    QStringList args = QCoreApplication::arguments().mid(1);
    QString name = QStringLiteral("Lumiro");
    // The level is 4 unless --level is given; a levelAgain of -1 means no second install.
    int level = 4;
    int levelAgain = -1;
    QString directory;
    // Options are taken in pairs only while at least two arguments remain and the first starts
    // with "--", and an unknown option still uses up its value: "--level 2 warning:x" leaves only
    // "warning:x".
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--dir"))
            directory = value;
        else if (option == QLatin1String("--name"))
            name = value;
        else if (option == QLatin1String("--level"))
            level = value.toInt();
        else if (option == QLatin1String("--install-again"))
            levelAgain = value.toInt();
    }
    if (!directory.isEmpty())
        FileLogger::setLogDirectory(directory);
    FileLogger::install(name, level);
    if (levelAgain >= 0)
        FileLogger::install(name, levelAgain);

    for (const QString &message : args) {
        // The type is the text before the first colon and the message is everything after it, so
        // "warning:a:b" logs "a:b"; any type other than the three named here is logged with
        // qCritical.
        const QString type = message.section(QLatin1Char(':'), 0, 0);
        const QString text = message.section(QLatin1Char(':'), 1);
        if (type == QLatin1String("debug"))
            qDebug().noquote() << text;
        else if (type == QLatin1String("info"))
            qInfo().noquote() << text;
        else if (type == QLatin1String("warning"))
            qWarning().noquote() << text;
        else
            qCritical().noquote() << text;
    }
    return 0;
}
