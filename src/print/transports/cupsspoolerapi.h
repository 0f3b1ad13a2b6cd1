#pragma once

#include "spoolerapi.h"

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
    quint32 lastError() const override { return m_lastError; }

    // The byte count a listing of these entries takes, as the first
    // enumeration call reports it.
    static quint32 listingSize(const QList<SpoolerPrinterEntry> &entries);

private:
    struct Session;

    bool fail(quint32 code);
    bool succeed();
    Session *session(SpoolerHandle handle);
    bool queryPrinters(QList<SpoolerPrinterEntry> *entries);
    void abortJob(Session *session);

    QHash<SpoolerHandle, std::shared_ptr<Session>> m_sessions;
    SpoolerHandle m_nextHandle = 1;
    quint32 m_lastError = 0;
};
