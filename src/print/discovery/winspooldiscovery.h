#pragma once

#include "print/document/iprinterdiscovery.h"

class WinSpoolBridge;

// The printers the spooler knows, through the shared bridge.
class WinSpoolDiscovery : public IPrinterDiscovery
{
    Q_OBJECT

public:
    explicit WinSpoolDiscovery(WinSpoolBridge *bridge, QObject *parent = nullptr);

    QList<PrinterDescriptor> discover() override;
    QString lastError() const override { return m_lastError; }
    IPrinterDiscovery *copyForWorker() const override;

private:
    WinSpoolBridge *m_bridge; // not owned
    QString m_lastError;
};
