/*
 * Lists the spooler's printers through the bridge given at construction. Without a bridge it
 * answers an empty list and a configuration error; otherwise it answers the bridge's list and
 * error text.
 */
#include "print/discovery/winspooldiscovery.h"

#include "print/transports/winspoolbridge.h"

WinSpoolDiscovery::WinSpoolDiscovery(WinSpoolBridge *bridge, QObject *parent)
    : IPrinterDiscovery(parent), m_bridge(bridge)
{
}

IPrinterDiscovery *WinSpoolDiscovery::copyForWorker() const
{
    // The copy shares this bridge and has no parent. It is made only when the bridge reports
    // itself thread-safe; otherwise null keeps discovery on this object's thread.
    return m_bridge && m_bridge->isThreadSafe() ? new WinSpoolDiscovery(m_bridge) : nullptr;
}

QList<PrinterDescriptor> WinSpoolDiscovery::discover()
{
    if (!m_bridge) {
        m_lastError = QStringLiteral("WinSpoolBridge is not configured.");
        return {};
    }
    QString error;
    const QList<PrinterDescriptor> printers = m_bridge->enumeratePrinters(&error);
    m_lastError = error;
    return printers;
}
