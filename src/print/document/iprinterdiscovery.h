#pragma once

#include "print/document/printrecords.h"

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

    // A new discovery of the same printers that may run on another thread,
    // owned by the caller; null when this one must run where it lives. The
    // print service runs such a copy away from the GUI thread, so that a
    // print system that does not answer never freezes the window.
    virtual IPrinterDiscovery *copyForWorker() const { return nullptr; }
};
