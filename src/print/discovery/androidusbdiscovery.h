#pragma once

#include "print/document/iprinterdiscovery.h"

class AndroidUsbBridge;

// The USB host printers the Android bridge reports.
class AndroidUsbDiscovery : public IPrinterDiscovery
{
    Q_OBJECT

public:
    explicit AndroidUsbDiscovery(AndroidUsbBridge *bridge, QObject *parent = nullptr);

    QList<PrinterDescriptor> discover() override;
    QString lastError() const override { return m_lastError; }

private:
    AndroidUsbBridge *m_bridge; // not owned
    QString m_lastError;
};
