#pragma once

#include "print/document/printrecords.h"

#include <QByteArray>
#include <QObject>

// Delivers encoded bytes as one raw job.
class IPrintTransport : public QObject
{
    Q_OBJECT

public:
    explicit IPrintTransport(QObject *parent = nullptr) : QObject(parent) {}
    ~IPrintTransport() override = default;

    // The PrinterTransportKind served; the registry key of the print service.
    virtual int kind() const = 0;
    // Blocks until the job is handed over or has failed.
    virtual PrintResult submit(const QByteArray &payload, const PrinterDescriptor &descriptor,
                               const PrinterProfile &profile) = 0;
};
