#pragma once

#include "printrecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

class SpoolerApi;

// The only caller of the print spooler: lists its printers and sends one raw
// job. The discovery and the transport of the spooler back end share one.
class WinSpoolBridge
{
public:
    // The spooler of this platform unless another is given (tests).
    explicit WinSpoolBridge(SpoolerApi *spooler = nullptr);

    // One bridge over the platform's spooler for the whole process.
    static WinSpoolBridge *sharedBridge();

    // The system's text for an error number.
    QString errorText(quint32 code) const;
    QList<PrinterDescriptor> enumeratePrinters(QString *error) const;
    PrintResult printRaw(const QByteArray &payload, const PrinterDescriptor &descriptor) const;

private:
    SpoolerApi *m_spooler;
};
