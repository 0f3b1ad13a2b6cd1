#pragma once

#include "print/document/iprinttransport.h"

class WinSpoolBridge;

// Delivers a label as one raw spooler job through the shared bridge.
class WinSpoolTransport : public IPrintTransport
{
    Q_OBJECT

public:
    explicit WinSpoolTransport(WinSpoolBridge *bridge, QObject *parent = nullptr);

    int kind() const override { return PrinterTransportKind::WinSpool; }
    PrintResult submit(const QByteArray &payload, const PrinterDescriptor &descriptor,
                       const PrinterProfile &profile) override;

private:
    WinSpoolBridge *m_bridge; // not owned
};
