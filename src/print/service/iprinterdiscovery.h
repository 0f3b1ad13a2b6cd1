#pragma once

#include "printrecords.h"

#include <QList>
#include <QObject>
#include <QString>

// Lists the printers a back end can see now.
class IPrinterDiscovery : public QObject
{
    Q_OBJECT

public:
    explicit IPrinterDiscovery(QObject *parent = nullptr) : QObject(parent) {}
    ~IPrinterDiscovery() override = default;

    // In the order the back end reports them; a failure is an empty list and
    // a text for lastError().
    virtual QList<PrinterDescriptor> discover() = 0;
    virtual QString lastError() const { return {}; }
};
