/*
 * Runs an external program synchronously and reports whether it exited cleanly, along with its
 * trimmed output.
 */
#include "print/transports/toolrun.h"

#include <QProcess>

ToolRun ToolRun::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ToolRun result;
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    const bool finished = process.waitForFinished(timeoutMs);
    // A program that could not start leaves waitForFinished false and the state NotRunning, so
    // nothing is killed and succeeded stays false.
    if (!finished && process.state() != QProcess::NotRunning) {
        // A tool past its limit does not outlive the call.
        process.kill();
        process.waitForFinished(1000);
    }
    result.succeeded = finished && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    result.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}
