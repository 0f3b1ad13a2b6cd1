/*
 * Stands in for the Android USB printer bridge on builds without USB host support: it finds no
 * printers and refuses every job.
 */
#include "print/transports/androidusbbridge.h"

#include "print/transports/printfailure.h"

AndroidUsbBridge::AndroidUsbBridge(QObject *parent) : QObject(parent) {}

QString AndroidUsbBridge::unavailableText()
{
    return QStringLiteral("Android USB Host is only available on Android builds.");
}

QList<PrinterDescriptor> AndroidUsbBridge::enumeratePrinters(QString *error) const
{
    if (error)
        *error = unavailableText();
    return {};
}

// Every job fails with the "unsupported_platform" code and the same unavailable text.
PrintResult AndroidUsbBridge::printRaw(const QByteArray &payload,
                                       const PrinterDescriptor &descriptor) const
{
    Q_UNUSED(payload)
    Q_UNUSED(descriptor)
    return printFailure(QStringLiteral("unsupported_platform"), unavailableText());
}
