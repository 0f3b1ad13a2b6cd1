/*
 * Declares a transport that captures submissions instead of delivering them. submit records the
 * payload and the printer and profile ids, and the three getters return the latest values, which
 * are empty before the first submit.
 */
#pragma once

#include "print/document/iprinttransport.h"

// Keeps the last job in memory instead of printing it.
class MemoryPrintTransport : public IPrintTransport
{
    Q_OBJECT

public:
    // kind() reports whatever value is given here, Queue by default.
    explicit MemoryPrintTransport(int kind = PrinterTransportKind::Queue, QObject *parent = nullptr);

    int kind() const override { return m_kind; }
    PrintResult submit(const QByteArray &payload, const PrinterDescriptor &descriptor,
                       const PrinterProfile &profile) override;

    QByteArray lastPayload() const { return m_lastPayload; }
    QString lastPrinterId() const { return m_lastPrinterId; }
    QString lastProfileId() const { return m_lastProfileId; }

private:
    int m_kind;
    QByteArray m_lastPayload;
    QString m_lastPrinterId;
    QString m_lastProfileId;
};
