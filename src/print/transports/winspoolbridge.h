#pragma once

#include "print/document/printrecords.h"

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
    // One raw job: refused at once by a printer that is stopped or offline;
    // once the spooler took it, followed until it is completed (at most the
    // job time limit), and cancelled when it cannot be printed.
    PrintResult printRaw(const QByteArray &payload, const PrinterDescriptor &descriptor) const;

    // Whether the listing may run on several threads at once.
    bool isThreadSafe() const;

    static constexpr int defaultJobTimeLimitMs = 10000;
    void setJobTimeLimit(int milliseconds) { m_jobTimeLimitMs = milliseconds; }
    int jobTimeLimit() const { return m_jobTimeLimitMs; }

private:
    SpoolerApi *m_spooler;
    int m_jobTimeLimitMs = defaultJobTimeLimitMs;
};
