#include "winspooltransport.h"

#include "winspoolbridge.h"

WinSpoolTransport::WinSpoolTransport(WinSpoolBridge *bridge, QObject *parent)
    : IPrintTransport(parent), m_bridge(bridge)
{
}

PrintResult WinSpoolTransport::submit(const QByteArray &payload,
                                      const PrinterDescriptor &descriptor,
                                      const PrinterProfile &profile)
{
    Q_UNUSED(profile)
    if (!m_bridge) {
        PrintResult result;
        result.code = QStringLiteral("windows_bridge_missing");
        result.message = QStringLiteral("WinSpoolBridge is not configured.");
        return result;
    }
    return m_bridge->printRaw(payload, descriptor);
}
