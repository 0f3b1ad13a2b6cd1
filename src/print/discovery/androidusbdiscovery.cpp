/*
 * Lists USB printers through the bridge given at construction. Without a bridge it answers an
 * empty list and a configuration error; otherwise it answers the bridge's list and error text.
 */
#include "print/discovery/androidusbdiscovery.h"

#include "print/transports/androidusbbridge.h"

AndroidUsbDiscovery::AndroidUsbDiscovery(AndroidUsbBridge *bridge, QObject *parent)
    : IPrinterDiscovery(parent), m_bridge(bridge)
{
}

QList<PrinterDescriptor> AndroidUsbDiscovery::discover()
{
    if (!m_bridge) {
        m_lastError = QStringLiteral("AndroidUsbBridge is not configured.");
        return {};
    }
    QString error;
    const QList<PrinterDescriptor> printers = m_bridge->enumeratePrinters(&error);
    // An empty error from the bridge clears the one left by an earlier call.
    m_lastError = error;
    return printers;
}
