#pragma once

#include "socketprinter.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Timing a label to its last byte at the socket printer, shared by the
// benchmarks that set the print service beside plain "lp".

// Seconds from start to the last byte of job number `job`; -1 when it never came.
inline double secondsToLastByte(const SocketPrinter &printer, SocketPrinter::Clock::time_point start,
                                int job)
{
    if (!printer.waitForJobs(job + 1, 30000))
        return -1;
    return std::chrono::duration<double>(printer.lastByteAt(job) - start).count();
}

// Hands `bytes` to "lp -o raw" on `queue` once per iteration and times each to
// its last byte at the printer. Returns the total of the timed seconds.
inline double lpToLastByte(benchmark::State &state, const SocketPrinter &printer,
                           const QString &queue, const QByteArray &bytes)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("label.tspl"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        state.SkipWithError("the label file could not be written");
        return 0;
    }
    out.close();

    double total = 0;
    for (auto _ : state) {
        const int job = printer.jobCount();
        const SocketPrinter::Clock::time_point start = SocketPrinter::Clock::now();
        QProcess lp;
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                        QStringLiteral("raw"), file});
        lp.waitForFinished(5000);
        const double seconds = secondsToLastByte(printer, start, job);
        if (seconds < 0) {
            state.SkipWithError("the socket printer received nothing");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total;
}
