/*
 * Polls one spooler job until it completes or prints, is deleted, stops, becomes unreachable, or
 * runs past the time limit. follow reads the job through getJob on each look and checks its status
 * bits in a fixed order. A stopped, unreachable or late job goes through cancelled, which cancels
 * it on the handle the caller still holds open and then builds the failure. A job already being
 * deleted is reported without another cancel. Between looks it waits through m_wait for
 * pauseBefore's time.
 */
#include "print/transports/spoolerjobfollower.h"

#include "print/transports/printfailure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {

// Quick looks first: a label to a printer that is there completes in a few
// milliseconds.
int pauseBefore(int look)
{
    // Looks 0 to 9 wait 10 ms each and looks 10 to 39 wait 25 ms each, then every pause is 100 ms:
    // the first 40 pauses add up to 100 + 750 = 850 ms.
    return look < 10 ? 10 : look < 40 ? 25 : 100;
}

constexpr quint32 stoppedBits = SpoolerJobStatus::Paused | SpoolerJobStatus::BlockedDevQ
        | SpoolerJobStatus::UserIntervention;
constexpr quint32 unreachableBits = SpoolerJobStatus::Error | SpoolerJobStatus::Offline
        | SpoolerJobStatus::PaperOut;
constexpr quint32 goneBits = SpoolerJobStatus::Deleted | SpoolerJobStatus::Deleting;

} // namespace

// An empty wait falls back to waitKeepingWindowsPainted, so m_wait is never empty when follow
// calls it.
SpoolerJobFollower::SpoolerJobFollower(SpoolerApi *spooler, int timeLimitMs, Wait wait)
    : m_spooler(spooler),
      m_timeLimitMs(timeLimitMs),
      m_wait(wait ? std::move(wait) : Wait(&SpoolerJobFollower::waitKeepingWindowsPainted))
{
}

void SpoolerJobFollower::waitKeepingWindowsPainted(int milliseconds)
{
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object, or off its thread, there is no event loop to spin, so the thread
    // just sleeps.
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(ulong(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // Runs until the single-shot timer quits the loop; user input is not processed during the
    // wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

PrintResult SpoolerJobFollower::cancelled(SpoolerHandle handle, quint32 jobId, const QString &code,
                                          const QString &message, const QString &detail) const
{
    m_spooler->cancelJob(handle, jobId);
    return printFailure(code, message, detail, true, QString::number(jobId));
}

PrintResult SpoolerJobFollower::follow(SpoolerHandle handle, quint32 jobId,
                                       const QString &printerName) const
{
    const QString id = QString::number(jobId);
    QElapsedTimer elapsed;
    elapsed.start();
    SpoolerJobInfo job;
    for (int look = 0;; ++look) {
        if (!m_spooler->getJob(handle, jobId, &job))
            job = {0, job.statusText}; // not known now: look again until the time is up
        const QString said = job.statusText.trimmed();
        // Success is checked before every failure group, so a job reporting completion together
        // with an error bit still counts as printed.
        if (job.status & (SpoolerJobStatus::Complete | SpoolerJobStatus::Printed)) {
            PrintResult result;
            result.ok = true;
            result.jobId = id;
            return result;
        }
        if (job.status & goneBits) {
            return printFailure(QStringLiteral("job_cancelled"),
                                QStringLiteral("The label job on printer '%1' was cancelled before it "
                                               "was printed.")
                                        .arg(printerName),
                                said, true, id);
        }
        if (job.status & stoppedBits) {
            return cancelled(handle, jobId, QStringLiteral("job_stopped"),
                             QStringLiteral("Printer '%1' is stopped and holds the label job; the job "
                                            "was cancelled and nothing was printed.")
                                     .arg(printerName),
                             said);
        }
        if (job.status & unreachableBits) {
            return cancelled(handle, jobId, QStringLiteral("printer_unreachable"),
                             QStringLiteral("Printer '%1' cannot be reached or reports an error; the "
                                            "label job was cancelled.")
                                     .arg(printerName),
                             said);
        }
        // The limit is checked only after the status checks, so a job seen completed on the last
        // look still succeeds. With a 10000 ms limit and status text "Paused", the message reads
        // "within 10 s (Paused)".
        if (elapsed.elapsed() >= m_timeLimitMs) {
            const QString why = said.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(said);
            return cancelled(handle, jobId, QStringLiteral("job_not_completed"),
                             QStringLiteral("Printer '%1' did not print the label within %2 s%3; the "
                                            "label job was cancelled.")
                                     .arg(printerName)
                                     .arg(m_timeLimitMs / 1000.0)
                                     .arg(why),
                             said);
        }
        m_wait(pauseBefore(look));
    }
}
