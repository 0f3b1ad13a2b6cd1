#pragma once

#include "print/document/printrecords.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// Printers on an Android device's USB host port. This desktop build has no
// USB host: it lists nothing and fails every job.
class AndroidUsbBridge : public QObject
{
    Q_OBJECT

public:
    explicit AndroidUsbBridge(QObject *parent = nullptr);

    QList<PrinterDescriptor> enumeratePrinters(QString *error) const;
    PrintResult printRaw(const QByteArray &payload, const PrinterDescriptor &descriptor) const;
    bool isAvailable() const { return false; }

    static QString unavailableText();
};
