#pragma once

#include <QString>
#include <QtGlobal>

// A message handler that writes every message as one line to the console and
// to a daily log file ("<app>_<yyyyMMdd>.log", rotated past 10 MiB into .1 to
// .5), with a level threshold taken from TARVOS_LOG_LEVEL. The start-up does
// not install it.
class FileLogger
{
public:
    // Verbosity of a message type (fatal 0 ... debug 4); a message is written
    // when the level is at least its type's verbosity.
    static int typeVerbosity(QtMsgType type);

    static constexpr qint64 rotationSize = 0x9FFFFF;
    static constexpr int rotatedFileCount = 5;

    // Sets the level (TARVOS_LOG_LEVEL limited to 0-4 when it is a number,
    // else defaultLevel); the first call also installs the handler and writes
    // the start banner. Nothing happens for an empty application name.
    static void install(const QString &appName, int defaultLevel);

    static void setLogDirectory(const QString &path);
    static QString logDirectory();

    static QString windowsVersionText();
    static QString windowsVersionText(int buildNumber);

    static void messageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message);
};
