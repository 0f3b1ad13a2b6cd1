/*
 * Talks to the print spooler through a SpoolerApi, either the one it was given or the platform's.
 * It turns the spooler's printer list into printer descriptors and sends one raw payload as one
 * job. printRaw checks its input, opens the printer and hands the handle to a SpoolerSession,
 * which ends whatever is open on every return. It then checks the printer's status and writes the
 * payload inside one document and page. Last, a SpoolerJobFollower watches the job until it prints
 * or is cancelled. Each failure carries a code and, where the spooler gave one, the system text of
 * its last error.
 */
#include "print/transports/winspoolbridge.h"

#include "print/transports/printfailure.h"
#include "print/transports/spoolerapi.h"
#include "print/transports/spoolerjobfollower.h"
#include "print/transports/spoolersession.h"

namespace {

// Paused counts too: a paused (stopped) queue keeps the job and prints a
// stale label later.
constexpr quint32 unavailableMask = SpoolerStatus::Paused | SpoolerStatus::Error
        | SpoolerStatus::Offline | SpoolerStatus::NotAvailable;

// The id is the trimmed printer name, which printRaw later opens. The shown name adds the share
// when it differs: printer "Label" shared as "LBL" gives "Label (LBL)", and shared as "Label"
// gives just "Label".
PrinterDescriptor descriptorFor(const SpoolerPrinterEntry &entry)
{
    PrinterDescriptor descriptor;
    const QString printerName = entry.printerName.trimmed();
    const QString shareName = entry.shareName.trimmed();
    descriptor.id = printerName;
    descriptor.name = (!shareName.isEmpty() && shareName != printerName)
            ? QStringLiteral("%1 (%2)").arg(printerName, shareName)
            : printerName;
    descriptor.backend = QStringLiteral("windows-native");
    descriptor.driver = entry.driverName.trimmed();
    descriptor.port = entry.portName.trimmed();
    descriptor.transportKind = PrinterTransportKind::WinSpool;
    descriptor.available = (entry.status & unavailableMask) == 0;
    descriptor.isDefault = (entry.attributes & SpoolerAttribute::Default) != 0;
    return descriptor;
}

} // namespace

WinSpoolBridge::WinSpoolBridge(SpoolerApi *spooler)
    : m_spooler(spooler ? spooler : SpoolerApi::platform())
{
}

WinSpoolBridge *WinSpoolBridge::sharedBridge()
{
    // Built with the platform spooler on the first call; the local static is initialised once even
    // when threads race for it.
    static WinSpoolBridge bridge;
    return &bridge;
}

bool WinSpoolBridge::isThreadSafe() const
{
    return m_spooler->isThreadSafe();
}

QString WinSpoolBridge::errorText(quint32 code) const
{
    const QString text = m_spooler->formatMessage(code).trimmed();
    // Falls back to the number when the system has no text; for example, code 5 with no message
    // gives "Windows error 5".
    return text.isEmpty() ? QStringLiteral("Windows error %1").arg(code) : text;
}

QList<PrinterDescriptor> WinSpoolBridge::enumeratePrinters(QString *error) const
{
    QList<PrinterDescriptor> printers;
    const quint32 flags = SpoolerEnumFlag::Local | SpoolerEnumFlag::Connections;
    quint32 needed = 0;
    // This first call passes no buffer, only to learn the size needed; the entries come from the
    // second call.
    m_spooler->enumPrinters(flags, 0, &needed, nullptr);
    const quint32 code = m_spooler->lastError();
    // A needed size of 0 with no error, or with only the buffer-too-small error, means there are
    // no printers: an empty list, not a failure.
    if (needed == 0) {
        if (code == SpoolerError::None || code == SpoolerError::InsufficientBuffer) {
            if (error)
                error->clear();
            return printers;
        }
        if (error)
            *error = QStringLiteral("EnumPrintersW failed: %1").arg(errorText(code));
        return printers;
    }

    QList<SpoolerPrinterEntry> entries;
    if (!m_spooler->enumPrinters(flags, needed, &needed, &entries)) {
        if (error)
            *error = QStringLiteral("EnumPrintersW failed: %1").arg(errorText(m_spooler->lastError()));
        return printers;
    }
    printers.reserve(entries.size());
    for (const SpoolerPrinterEntry &entry : qAsConst(entries)) {
        PrinterDescriptor descriptor = descriptorFor(entry);
        // Entries whose trimmed name is empty are dropped, because the id is what printRaw opens.
        if (!descriptor.id.isEmpty())
            printers.append(descriptor);
    }
    if (error)
        error->clear();
    return printers;
}

PrintResult WinSpoolBridge::printRaw(const QByteArray &payload,
                                     const PrinterDescriptor &descriptor) const
{
    if (descriptor.id.isEmpty())
        return printFailure(QStringLiteral("invalid_printer"),
                       QStringLiteral("Printer descriptor is invalid."));
    if (payload.isEmpty())
        return printFailure(QStringLiteral("empty_payload"), QStringLiteral("Print payload is empty."));

    // Messages show the display name, while the spooler is addressed by descriptor.id.
    const QString &name = descriptor.name;
    SpoolerHandle handle = 0;
    if (!m_spooler->openPrinter(descriptor.id, &handle)) {
        const quint32 code = m_spooler->lastError();
        // Only a printer the spooler does not know counts as a failed delivery.
        const bool unknownPrinter = code == SpoolerError::PrinterNotFound
                || code == SpoolerError::InvalidPrinterName;
        return printFailure(QStringLiteral("windows_open_printer_failed"),
                       QStringLiteral("Failed to open Windows printer '%1'.").arg(name),
                       errorText(code), unknownPrinter);
    }
    // From here on, every return runs the session's destructor, which ends any open page or
    // document and closes the handle.
    SpoolerSession session(m_spooler, handle);

    // A printer that would take the job only to hold it is refused here; one
    // that refuses jobs says so itself when the job starts.
    constexpr quint32 holdsJobs = SpoolerStatus::Paused | SpoolerStatus::Error | SpoolerStatus::Offline;
    quint32 status = 0;
    // If the status cannot be read, the job goes ahead and the follower judges it later.
    if (m_spooler->printerStatus(handle, &status) && (status & holdsJobs) != 0) {
        return printFailure(QStringLiteral("printer_unavailable"),
                            QStringLiteral("Printer '%1' is stopped or offline; nothing was printed.")
                                    .arg(name),
                            QString(), true);
    }

    // The RAW data type asks the spooler to pass the payload to the printer unchanged.
    const SpoolerDocInfo info{QStringLiteral("Tarvos Label Job"), QString(), QStringLiteral("RAW")};
    const quint32 job = session.startDocument(info);
    // Each failure below reads lastError while building its result, before the session's end calls
    // on return can replace it.
    if (job == 0) {
        return printFailure(QStringLiteral("windows_start_doc_failed"),
                       QStringLiteral("Failed to start Windows print job for '%1'.").arg(name),
                       errorText(m_spooler->lastError()), true);
    }
    const QString jobId = QString::number(job);

    if (!session.startPage()) {
        return printFailure(QStringLiteral("windows_start_page_failed"),
                       QStringLiteral("Failed to start Windows print page for '%1'.").arg(name),
                       errorText(m_spooler->lastError()), true, jobId);
    }

    quint32 written = 0;
    const quint32 size = quint32(payload.size());
    const bool wrote = m_spooler->writePrinter(handle, payload.constData(), size, &written);
    if (!wrote || written != size) {
        // A call that succeeds but writes fewer bytes has no system error of its own, so it is
        // reported as a write fault, e.g. "written 100 of 250 bytes".
        const quint32 code = wrote ? quint32(SpoolerError::WriteFault) : m_spooler->lastError();
        return printFailure(QStringLiteral("windows_write_printer_failed"),
                       QStringLiteral("Failed to write RAW data to Windows printer '%1'.").arg(name),
                       QStringLiteral("%1 (written %2 of %3 bytes)")
                               .arg(errorText(code))
                               .arg(written)
                               .arg(size),
                       true, jobId);
    }

    if (!session.endPage()) {
        return printFailure(QStringLiteral("windows_end_page_failed"),
                       QStringLiteral("Failed to finalize Windows print page for '%1'.").arg(name),
                       errorText(m_spooler->lastError()), true, jobId);
    }

    if (!session.endDocument()) {
        return printFailure(QStringLiteral("windows_end_doc_failed"),
                       QStringLiteral("Failed to finalize Windows print job for '%1'.").arg(name),
                       errorText(m_spooler->lastError()), true, jobId);
    }

    // The job is followed while the printer is still open: a job that cannot
    // be printed is cancelled through it.
    PrintResult result = SpoolerJobFollower(m_spooler, m_jobTimeLimitMs).follow(handle, job, name);
    // A failed follow already names the job and the reason, so it is passed on unchanged.
    if (!result.ok)
        return result;
    // Only reached when written equals size, so this is the whole payload.
    result.detail = QStringLiteral("Wrote %1 bytes to Windows spooler.").arg(written);
    result.jobId = jobId;
    return result;
}
