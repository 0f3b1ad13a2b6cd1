/*
 * Stores each submitted payload along with the printer and profile ids, so callers can read back
 * the latest job. Every submission succeeds and replaces whatever the previous one stored.
 */
#include "print/transports/memoryprinttransport.h"

MemoryPrintTransport::MemoryPrintTransport(int kind, QObject *parent)
    : IPrintTransport(parent), m_kind(kind)
{
}

PrintResult MemoryPrintTransport::submit(const QByteArray &payload,
                                         const PrinterDescriptor &descriptor,
                                         const PrinterProfile &profile)
{
    m_lastPayload = payload;
    m_lastPrinterId = descriptor.id;
    m_lastProfileId = profile.id;
    PrintResult result;
    result.ok = true;
    result.detail = QStringLiteral("Captured %1 bytes in memory transport.").arg(payload.size());
    // The job id is the same fixed text on every call, so it cannot tell jobs apart.
    result.jobId = QStringLiteral("memory-job");
    return result;
}
