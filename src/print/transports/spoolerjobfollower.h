#pragma once

#include "print/document/printrecords.h"
#include "print/transports/spoolerapi.h"

#include <functional>

// Follows one job after the spooler took it, until the job is completed or a
// bounded time has passed. A job the spooler cannot deliver (its printer
// stopped, the job stopped, held or aborted, the printer in error or
// offline, or no completion within the time) is cancelled, so that no stale
// label comes out later, and reported as a failure that says why.
class SpoolerJobFollower
{
public:
    // Waits between two looks at the job; the default keeps the GUI thread's
    // window painting while it waits.
    using Wait = std::function<void(int milliseconds)>;

    SpoolerJobFollower(SpoolerApi *spooler, int timeLimitMs, Wait wait = {});

    // ok with jobId on completion; else a failure naming the printer.
    PrintResult follow(SpoolerHandle handle, quint32 jobId, const QString &printerName) const;

    // Paints and runs timers, but takes no user input: the operator cannot
    // start a second print from inside the first.
    static void waitKeepingWindowsPainted(int milliseconds);

private:
    PrintResult cancelled(SpoolerHandle handle, quint32 jobId, const QString &code,
                          const QString &message, const QString &detail) const;

    SpoolerApi *m_spooler;
    int m_timeLimitMs;
    Wait m_wait;
};
