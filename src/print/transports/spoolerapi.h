#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The print spooler as the spooler back end sees it: enumerate printers with
// their status and attributes; open a printer, start one raw document, write,
// end, close; a numeric error for the last failed call and a text for it.
// The platform's spooler sits behind platform(); tests inject a scripted one.
//
// On Linux a label travels PrintService → WinSpoolDiscovery and
// WinSpoolTransport → WinSpoolBridge → this layer (CupsSpoolerApi, the only
// platform() there) → libcups. The "WinSpool" classes are the spooler back
// end by name only; no Windows code is on this road.

// One printer as the spooler lists it.
struct SpoolerPrinterEntry
{
    QString printerName;
    QString shareName;
    QString driverName;
    QString portName;
    quint32 status = 0;     // SpoolerStatus bits
    quint32 attributes = 0; // SpoolerAttribute bits
};

struct SpoolerDocInfo
{
    QString documentName;
    QString outputFile; // empty: the printer itself
    QString dataType;   // "RAW" for bytes the printer understands as they are
};

namespace SpoolerStatus {
enum : quint32 {
    Paused = 0x1,
    Error = 0x2,
    PaperOut = 0x10,
    Offline = 0x80,
    Busy = 0x200,
    NotAvailable = 0x1000,
};
}

// What the spooler says of one job (the JOB_STATUS bits).
namespace SpoolerJobStatus {
enum : quint32 {
    Paused = 0x1,
    Error = 0x2,
    Deleting = 0x4,
    Spooling = 0x8,
    Printing = 0x10,
    Offline = 0x20,
    PaperOut = 0x40,
    Printed = 0x80,
    Deleted = 0x100,
    BlockedDevQ = 0x200,
    UserIntervention = 0x400,
    Restart = 0x800,
    Complete = 0x1000,
};
}

struct SpoolerJobInfo
{
    quint32 status = 0; // SpoolerJobStatus bits
    QString statusText; // the spooler's own words on the job or its printer
};

namespace SpoolerAttribute {
enum : quint32 { Default = 0x4 };
}

namespace SpoolerEnumFlag {
enum : quint32 { Local = 0x2, Connections = 0x4 };
}

// The error numbers the spooler reports; the bridge tells some apart.
namespace SpoolerError {
enum : quint32 {
    None = 0,
    AccessDenied = 5,
    InvalidHandle = 6,
    NotReady = 21,
    WriteFault = 29,
    GeneralFailure = 31,
    InvalidParameter = 87,
    InsufficientBuffer = 122,
    SpoolerUnavailable = 1722,
    InvalidPrinterName = 1801,
    InvalidDataType = 1804,
    PrinterNotFound = 3012,
};
}

using SpoolerHandle = quintptr; // 0 is no handle

class SpoolerApi
{
public:
    virtual ~SpoolerApi() = default;

    // Called first with bufferSize 0 to learn the byte count the listing
    // needs (*needed), then with a buffer of that size. Fails with
    // InsufficientBuffer when the listing grew in between.
    virtual bool enumPrinters(quint32 flags, quint32 bufferSize, quint32 *needed,
                              QList<SpoolerPrinterEntry> *entries) = 0;
    virtual bool openPrinter(const QString &printerName, SpoolerHandle *handle) = 0;
    // The spooler's job id, 0 on failure.
    virtual quint32 startDocPrinter(SpoolerHandle handle, const SpoolerDocInfo &info) = 0;
    virtual bool startPagePrinter(SpoolerHandle handle) = 0;
    virtual bool writePrinter(SpoolerHandle handle, const char *data, quint32 size,
                              quint32 *written) = 0;
    virtual bool endPagePrinter(SpoolerHandle handle) = 0;
    virtual bool endDocPrinter(SpoolerHandle handle) = 0;
    virtual bool closePrinter(SpoolerHandle handle) = 0;

    // The printer's status bits now (SpoolerStatus). A spooler that cannot
    // tell answers 0, a ready printer.
    virtual bool printerStatus(SpoolerHandle handle, quint32 *status);
    // A job's status, asked through an open printer. A spooler that cannot
    // tell answers Complete, and so does one that no longer knows the job.
    virtual bool getJob(SpoolerHandle handle, quint32 jobId, SpoolerJobInfo *job);
    // Cancels the job and removes it from the queue.
    virtual bool cancelJob(SpoolerHandle handle, quint32 jobId);

    // The error of the call that failed last (on the calling thread, when
    // the spooler is thread-safe).
    virtual quint32 lastError() const = 0;
    // Whether enumPrinters and lastError may be called from several threads.
    virtual bool isThreadSafe() const { return false; }
    // The system's text for an error; empty for a number it does not know.
    virtual QString formatMessage(quint32 code) const;

    // The spooler of this platform, one for the whole process.
    static SpoolerApi *platform();
};
