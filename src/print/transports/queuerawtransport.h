#pragma once

#include "print/document/iprinttransport.h"

// Delivers a label as a raw job to a desktop print queue: the bytes go to a
// temporary file that "lp" submits unchanged.
class QueueRawTransport : public IPrintTransport
{
    Q_OBJECT

public:
    explicit QueueRawTransport(QObject *parent = nullptr);

    int kind() const override { return PrinterTransportKind::Queue; }
    PrintResult submit(const QByteArray &payload, const PrinterDescriptor &descriptor,
                       const PrinterProfile &profile) override;

    void setDryRun(bool on) { m_dryRun = on; }
    bool dryRun() const { return m_dryRun; }

private:
    bool m_dryRun = false;
};
