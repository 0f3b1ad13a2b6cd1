#pragma once

#include "print/transports/spoolerapi.h"

#include <QHash>

#include <memory>

// The spooler layer on a CUPS system: queues are the printers (a queue's
// description stands in for the share name, its make and model for the
// driver, its device URI for the port) and a raw document is one IPP job in
// one document, so the bytes reach the printer as they are.
class CupsSpoolerApi : public SpoolerApi
{
public:
    CupsSpoolerApi();
    ~CupsSpoolerApi() override;

    bool enumPrinters(quint32 flags, quint32 bufferSize, quint32 *needed,
                      QList<SpoolerPrinterEntry> *entries) override;
    bool openPrinter(const QString &printerName, SpoolerHandle *handle) override;
    quint32 startDocPrinter(SpoolerHandle handle, const SpoolerDocInfo &info) override;
    bool startPagePrinter(SpoolerHandle handle) override;
    bool writePrinter(SpoolerHandle handle, const char *data, quint32 size,
                      quint32 *written) override;
    bool endPagePrinter(SpoolerHandle handle) override;
    bool endDocPrinter(SpoolerHandle handle) override;
    bool closePrinter(SpoolerHandle handle) override;
    bool printerStatus(SpoolerHandle handle, quint32 *status) override;
    bool getJob(SpoolerHandle handle, quint32 jobId, SpoolerJobInfo *job) override;
    bool cancelJob(SpoolerHandle handle, quint32 jobId) override;
    quint32 lastError() const override;
    // Listing keeps no shared state: libcups connects per thread and the
    // last error is kept per thread, as the platform spooler does.
    bool isThreadSafe() const override { return true; }

    // The byte count a listing of these entries takes, as the first
    // enumeration call reports it.
    static quint32 listingSize(const QList<SpoolerPrinterEntry> &entries);

private:
    struct Session;

    bool fail(quint32 code);
    bool succeed();
    Session *session(SpoolerHandle handle);
    bool queryPrinters(QList<SpoolerPrinterEntry> *entries);
    // The queue's status bits and its state message, asked on its session.
    bool queryPrinterState(Session *session, quint32 *status, QString *message);
    void abortJob(Session *session);

    QHash<SpoolerHandle, std::shared_ptr<Session>> m_sessions;
    SpoolerHandle m_nextHandle = 1;
};
