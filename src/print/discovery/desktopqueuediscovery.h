#pragma once

#include "print/document/iprinterdiscovery.h"

// The desktop print queues, as "lpstat -p" lists them in English or Chinese.
class DesktopQueueDiscovery : public IPrinterDiscovery
{
    Q_OBJECT

public:
    explicit DesktopQueueDiscovery(QObject *parent = nullptr);

    QList<PrinterDescriptor> discover() override;
    QString lastError() const override { return m_lastError; }
    IPrinterDiscovery *copyForWorker() const override { return new DesktopQueueDiscovery; }

    // The queues named in the output of "lpstat -p", in its order.
    static QList<PrinterDescriptor> parseQueueList(const QString &output);

private:
    QString m_lastError;
};
