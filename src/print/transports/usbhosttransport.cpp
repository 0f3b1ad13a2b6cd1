/*
 * Hands a raw print payload straight to the Android USB bridge, and the printer profile plays no
 * part.
 */
#include "print/transports/usbhosttransport.h"

#include "print/transports/androidusbbridge.h"

#include "print/transports/printfailure.h"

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
        return printFailure(QStringLiteral("android_bridge_missing"),
                            QStringLiteral("AndroidUsbBridge is not configured."));
    }
    return m_bridge->printRaw(payload, descriptor);
}
