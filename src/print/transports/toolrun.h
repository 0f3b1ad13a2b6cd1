#pragma once

#include <QString>
#include <QStringList>

// One run of a command-line tool, found on the search path and started
// without a shell, waited for up to a time limit.
struct ToolRun
{
    bool succeeded = false; // finished in time, did not crash, exit code 0
    QString standardOutput; // decoded with the local 8-bit encoding, trimmed
    QString standardError;  // the same

    static ToolRun run(const QString &program, const QStringList &arguments, int timeoutMs);
};
