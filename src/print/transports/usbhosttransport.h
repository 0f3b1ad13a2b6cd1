#pragma once

#include "print/document/iprinttransport.h"

class AndroidUsbBridge;

// Delivers a job to a USB host printer through the Android bridge.
class UsbHostTransport : public IPrintTransport
{
    Q_OBJECT

public:
    explicit UsbHostTransport(AndroidUsbBridge *bridge, QObject *parent = nullptr);

    int kind() const override { return PrinterTransportKind::UsbHost; }
    PrintResult submit(const QByteArray &payload, const PrinterDescriptor &descriptor,
                       const PrinterProfile &profile) override;

private:
    AndroidUsbBridge *m_bridge; // not owned
};
