#pragma once

#include "print/document/iprinterdiscovery.h"

// Answers a fixed list of printers given to it.
class StaticPrinterDiscovery : public IPrinterDiscovery
{
    Q_OBJECT

public:
    explicit StaticPrinterDiscovery(QObject *parent = nullptr);

    void setPrinters(const QList<PrinterDescriptor> &printers) { m_printers = printers; }
    QList<PrinterDescriptor> discover() override { return m_printers; }

private:
    QList<PrinterDescriptor> m_printers;
};
