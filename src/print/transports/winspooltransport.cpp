/*
 * Hands a raw print payload to the spooler bridge, and the printer profile plays no part.
 */
#include "print/transports/winspooltransport.h"

#include "print/transports/printfailure.h"

#include "print/transports/winspoolbridge.h"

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
        return printFailure(QStringLiteral("windows_bridge_missing"),
                            QStringLiteral("WinSpoolBridge is not configured."));
    }
    return m_bridge->printRaw(payload, descriptor);
}
