#include "usbhosttransport.h"

#include "androidusbbridge.h"

UsbHostTransport::UsbHostTransport(AndroidUsbBridge *bridge, QObject *parent)
    : IPrintTransport(parent), m_bridge(bridge)
{
}

PrintResult UsbHostTransport::submit(const QByteArray &payload,
                                     const PrinterDescriptor &descriptor,
                                     const PrinterProfile &profile)
{
    Q_UNUSED(profile)
    if (!m_bridge) {
        PrintResult result;
        result.code = QStringLiteral("android_bridge_missing");
        result.message = QStringLiteral("AndroidUsbBridge is not configured.");
        return result;
    }
    return m_bridge->printRaw(payload, descriptor);
}
