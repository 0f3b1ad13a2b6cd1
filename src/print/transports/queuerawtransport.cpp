/*
 * Submits a payload to a named print queue by writing it to a temporary file and running lp with
 * the raw option on that file, then takes the job id from lp's output. Dry-run mode returns before
 * any file or process is touched, and each failure maps to its own code through printFailure.
 */
#include "print/transports/queuerawtransport.h"

#include "print/transports/printfailure.h"
#include "print/transports/toolrun.h"

#include <QDir>
#include <QTemporaryFile>

namespace {

// Milliseconds handed to ToolRun as the limit for the lp run.
constexpr int submitTimeoutMs = 5000;

} // namespace

QueueRawTransport::QueueRawTransport(QObject *parent) : IPrintTransport(parent) {}

PrintResult QueueRawTransport::submit(const QByteArray &payload,
                                      const PrinterDescriptor &descriptor,
                                      const PrinterProfile &profile)
{
    // The profile plays no part here; lp gets only the bytes and the queue name.
    Q_UNUSED(profile)
    if (descriptor.id.isEmpty())
        return printFailure(QStringLiteral("invalid_printer"),
                            QStringLiteral("Printer descriptor is invalid."));

    // Dry run still needs a non-empty descriptor id, because the check above runs first, and it
    // reports success with a fixed job id.
    if (m_dryRun) {
        PrintResult result;
        result.ok = true;
        result.detail = QStringLiteral("Dry-run mode: skipped lp submission for queue '%1' with %2 bytes.")
                                .arg(descriptor.id)
                                .arg(payload.size());
        result.jobId = QStringLiteral("dry-run");
        return result;
    }

    // QTemporaryFile replaces XXXXXX with a unique suffix and removes the file when it goes out of
    // scope at return, which comes after lp has read it by name.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tarvos-print-XXXXXX.tspl"));
    if (!file.open())
        return printFailure(QStringLiteral("tempfile_open_failed"),
                            QStringLiteral("Failed to create temporary print payload file."), {},
                            true);
    // A short write or a failed flush could leave lp reading a truncated file, so either one stops
    // the job.
    if (file.write(payload) < payload.size() || !file.flush())
        return printFailure(QStringLiteral("tempfile_write_failed"),
                            QStringLiteral("Failed to write print payload to temporary file."), {},
                            true);

    const ToolRun lp = ToolRun::run(
            QStringLiteral("lp"),
            {QStringLiteral("-d"), descriptor.id, QStringLiteral("-o"), QStringLiteral("raw"),
             file.fileName()},
            submitTimeoutMs);
    if (!lp.succeeded)
        return printFailure(QStringLiteral("lp_submit_failed"),
                            QStringLiteral("Failed to submit raw print job to queue '%1'.")
                                    .arg(descriptor.id),
                            lp.standardError, true);

    PrintResult result;
    result.ok = true;
    result.detail = lp.standardOutput;
    result.jobId = lp.standardOutput;
    // detail keeps lp's full output, and jobId is cut down only when the marker is found. For
    // example, "request id is q-12 (1 file(s))" gives "q-12 (1 file(s))", since everything after
    // the marker is kept and then trimmed.
    const QString marker = QStringLiteral("request id is ");
    const int at = lp.standardOutput.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at >= 0)
        result.jobId = lp.standardOutput.mid(at + marker.size()).trimmed();
    return result;
}
