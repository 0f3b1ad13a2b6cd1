/*
 * Implements the SpoolerApi calls on top of the CUPS scheduler over IPP. Each handle from
 * openPrinter maps to a Session that owns its own scheduler connection, the queue name, the
 * current job id and document and page flags. A job runs openPrinter, startDocPrinter,
 * startPagePrinter, writePrinter as often as needed, endPagePrinter, endDocPrinter, closePrinter;
 * calls out of this order fail as an invalid handle. Every call sets a per-thread error number
 * through fail or succeed, which lastError returns. platform hands out one process-wide instance.
 */
#include "print/transports/cupsspoolerapi.h"

#include <QUrl>

#include <cups/cups.h>

namespace {

// An IPP status as the spooler's error number.
quint32 errorForStatus(ipp_status_t status)
{
    // IPP statuses with no matching case report a general failure.
    switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
        return SpoolerError::PrinterNotFound;
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return SpoolerError::AccessDenied;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return SpoolerError::NotReady;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return SpoolerError::SpoolerUnavailable;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return SpoolerError::InvalidDataType;
    default:
        return SpoolerError::GeneralFailure;
    }
}

bool isError(ipp_status_t status)
{
    // Every status numbered after the last successful IPP code counts as an error, whichever class
    // it falls in.
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Queue names are printable, without blanks, "/", "\" or "#".
bool isValidQueueName(const QString &name)
{
    // Empty names and names longer than 127 characters are refused before any request is sent.
    if (name.isEmpty() || name.size() > 127)
        return false;
    for (const QChar c : name) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == u'/' || c == u'\\' || c == u'#')
            return false;
    }
    return true;
}

QString text(ipp_attribute_t *attribute)
{
    return attribute ? QString::fromUtf8(ippGetString(attribute, 0, nullptr)) : QString();
}

quint32 statusBits(int state, bool accepting, ipp_attribute_t *reasons)
{
    // Example: a stopped queue that refuses jobs, with reasons "offline-report" and
    // "media-empty-warning", gives Paused | NotAvailable | Offline | PaperOut. Prefixes are tested
    // first, so "offline-error" sets only Offline and not Error.
    quint32 status = 0;
    if (state == IPP_PSTATE_STOPPED)
        status |= SpoolerStatus::Paused;
    if (state == IPP_PSTATE_PROCESSING)
        status |= SpoolerStatus::Busy;
    if (!accepting)
        status |= SpoolerStatus::NotAvailable;
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i) {
        const QString reason = QString::fromUtf8(ippGetString(reasons, i, nullptr));
        if (reason.startsWith(QLatin1String("offline")))
            status |= SpoolerStatus::Offline;
        else if (reason.startsWith(QLatin1String("media-empty"))
                 || reason.startsWith(QLatin1String("media-needed")))
            status |= SpoolerStatus::PaperOut;
        else if (reason.endsWith(QLatin1String("-error")))
            status |= SpoolerStatus::Error;
    }
    return status;
}

// A scheduler that accepts and never answers would keep a call waiting
// forever; every connection gives up after this long without an answer.
constexpr double answerTimeoutSeconds = 8.0;

// libcups calls this once a connection has waited for the timeout. Returning 0 tells it to stop
// waiting, so the pending call fails instead of retrying.
int giveUp(http_t *, void *)
{
    return 0;
}

// Connects to the configured server and port with the user's encryption setting, blocking. Both
// the connect and each wait are bounded by the same 8 seconds.
http_t *connectToScheduler()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                int(answerTimeoutSeconds * 1000), nullptr);
    if (http)
        httpSetTimeout(http, answerTimeoutSeconds, giveUp, nullptr);
    return http;
}

QString printerUri(const QString &name)
{
    // The queue name is coded into an ipp URI for localhost under /printers/.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.toUtf8().constData());
    return QString::fromUtf8(uri);
}

} // namespace

// One open handle. The connection belongs to the session and is closed by closePrinter. A jobId of
// 0 means no job to cancel. writeFailed stays set once any write of the job has failed.
struct CupsSpoolerApi::Session
{
    http_t *http = nullptr;
    QByteArray name;
    int jobId = 0;
    bool documentOpen = false;
    bool pageOpen = false;
    bool writeFailed = false;
};

// libcups asks for a password on the terminal by default, which would block the
// GUI thread forever; a queue that wants one is refused as access denied.
static const char *declinePassword(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

CupsSpoolerApi::CupsSpoolerApi()
{
    // Installed on the constructing thread; queryPrinters installs it again on its own thread.
    cupsSetPasswordCB2(declinePassword, nullptr);
}

CupsSpoolerApi::~CupsSpoolerApi()
{
    // Each handle still open is closed, which cancels any document left unfinished.
    const QList<SpoolerHandle> handles = m_sessions.keys();
    for (SpoolerHandle handle : handles)
        closePrinter(handle);
}

namespace {
// Per thread, so a failure on one thread cannot overwrite the error another thread is about to
// read.
thread_local quint32 lastErrorOfThisThread = SpoolerError::None;
}

quint32 CupsSpoolerApi::lastError() const
{
    return lastErrorOfThisThread;
}

bool CupsSpoolerApi::fail(quint32 code)
{
    lastErrorOfThisThread = code;
    return false;
}

bool CupsSpoolerApi::succeed()
{
    lastErrorOfThisThread = SpoolerError::None;
    return true;
}

CupsSpoolerApi::Session *CupsSpoolerApi::session(SpoolerHandle handle)
{
    const auto found = m_sessions.constFind(handle);
    // Null for a handle never issued or already closed; every caller treats null as an invalid
    // handle.
    return found == m_sessions.constEnd() ? nullptr : found->get();
}

quint32 CupsSpoolerApi::listingSize(const QList<SpoolerPrinterEntry> &entries)
{
    // A fixed record per printer plus its texts as NUL-terminated UTF-16.
    constexpr quint32 recordBytes = 136;
    // Example: one printer named "lp" whose other three texts are empty needs 136 + 3 × 2 + 3 × 1
    // × 2 = 148 bytes.
    quint32 size = 0;
    for (const SpoolerPrinterEntry &entry : entries) {
        size += recordBytes;
        for (const QString *text : {&entry.printerName, &entry.shareName, &entry.driverName,
                                    &entry.portName})
            size += quint32(text->size() + 1) * 2;
    }
    return size;
}

bool CupsSpoolerApi::queryPrinters(QList<SpoolerPrinterEntry> *entries)
{
    // libcups keeps the callback per thread, and listing may run on any.
    cupsSetPasswordCB2(declinePassword, nullptr);
    static const char *const wanted[] = {"printer-name",   "printer-info",
                                         "printer-make-and-model", "device-uri",
                                         "printer-state",  "printer-state-reasons",
                                         "printer-is-accepting-jobs"};
    // Only the listed attributes are asked for; each printer's answer arrives as a run of
    // printer-group attributes.
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    http_t *http = connectToScheduler();
    if (!http) {
        ippDelete(request);
        return fail(SpoolerError::SpoolerUnavailable);
    }
    ipp_t *response = cupsDoRequest(http, request, "/");
    const ipp_status_t status = cupsLastError();
    // NOT_FOUND is not a failure here: it is taken as a scheduler with no queues, giving an empty
    // list. A missing response counts as the spooler being unavailable.
    if (!response || (isError(status) && status != IPP_STATUS_ERROR_NOT_FOUND)) {
        ippDelete(response);
        httpClose(http);
        return fail(response ? errorForStatus(status) : SpoolerError::SpoolerUnavailable);
    }

    // The default queue is read over the same connection before it is closed.
    const char *defaultName = cupsGetDefault2(http);
    const QString defaultQueue = defaultName ? QString::fromUtf8(defaultName) : QString();
    httpClose(http);
    // Attributes of other groups, such as the operation group and the separators between printers,
    // are skipped. Each following run of printer attributes becomes one entry.
    for (ipp_attribute_t *attribute = ippFirstAttribute(response); attribute;) {
        while (attribute && ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
            attribute = ippNextAttribute(response);
        if (!attribute)
            break;
        SpoolerPrinterEntry entry;
        // A printer that omits its state or acceptance counts as idle and accepting.
        int state = IPP_PSTATE_IDLE;
        bool accepting = true;
        ipp_attribute_t *reasons = nullptr;
        for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_PRINTER;
             attribute = ippNextAttribute(response)) {
            const QByteArray name = ippGetName(attribute);
            if (name == "printer-name")
                entry.printerName = text(attribute);
            else if (name == "printer-info")
                entry.shareName = text(attribute);
            else if (name == "printer-make-and-model")
                entry.driverName = text(attribute);
            else if (name == "device-uri")
                // The port is never shown, but a URI may carry a password.
                entry.portName = QUrl(text(attribute)).toString(QUrl::RemoveUserInfo);
            else if (name == "printer-state")
                state = ippGetInteger(attribute, 0);
            else if (name == "printer-is-accepting-jobs")
                accepting = ippGetBoolean(attribute, 0);
            else if (name == "printer-state-reasons")
                reasons = attribute;
        }
        entry.status = statusBits(state, accepting, reasons);
        // Only the queue whose name equals the default exactly is marked.
        if (!defaultQueue.isEmpty() && entry.printerName == defaultQueue)
            entry.attributes |= SpoolerAttribute::Default;
        entries->append(entry);
    }
    ippDelete(response);
    return succeed();
}

bool CupsSpoolerApi::enumPrinters(quint32 flags, quint32 bufferSize, quint32 *needed,
                                  QList<SpoolerPrinterEntry> *entries)
{
    Q_UNUSED(flags) // CUPS lists local and connected queues alike
    QList<SpoolerPrinterEntry> found;
    if (!queryPrinters(&found))
        return false;
    const quint32 size = listingSize(found);
    if (needed)
        *needed = size;
    // A caller without room, or without a list, gets only the needed size and InsufficientBuffer.
    // When the size is 0 (no printers), the call succeeds with nothing to copy.
    if (size > bufferSize || !entries)
        return size == 0 ? succeed() : fail(SpoolerError::InsufficientBuffer);
    *entries = found;
    return succeed();
}

bool CupsSpoolerApi::openPrinter(const QString &printerName, SpoolerHandle *handle)
{
    if (!handle)
        return fail(SpoolerError::InvalidParameter);
    if (!isValidQueueName(printerName))
        return fail(SpoolerError::InvalidPrinterName);
    http_t *http = connectToScheduler();
    if (!http)
        return fail(SpoolerError::SpoolerUnavailable);

    // The queue's state is fetched only to prove that the queue exists and the scheduler answers;
    // the connection is then kept for the session.
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printerName).toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    ipp_t *response = cupsDoRequest(http, request, "/");
    const ipp_status_t status = cupsLastError();
    // Deleting first is fine: only the pointer is tested below, and deleting a null response is
    // harmless.
    ippDelete(response);
    if (!response || isError(status)) {
        httpClose(http);
        return fail(response ? errorForStatus(status) : SpoolerError::SpoolerUnavailable);
    }

    auto opened = std::make_shared<Session>();
    opened->http = http;
    opened->name = printerName.toUtf8();
    *handle = m_nextHandle++;
    m_sessions.insert(*handle, opened);
    return succeed();
}

quint32 CupsSpoolerApi::startDocPrinter(SpoolerHandle handle, const SpoolerDocInfo &info)
{
    // A second document on the same handle is refused until the first is ended or aborted.
    Session *open = session(handle);
    if (!open || open->documentOpen)
        return fail(SpoolerError::InvalidHandle);
    // Only raw data, in any letter case, is accepted.
    if (info.dataType.compare(QLatin1String("RAW"), Qt::CaseInsensitive) != 0)
        return fail(SpoolerError::InvalidDataType);

    const QByteArray title = info.documentName.toUtf8();
    const int jobId = cupsCreateJob(open->http, open->name.constData(), title.constData(), 0,
                                    nullptr);
    // On failure the return value is 0, since fail's false converts to 0; a job id is returned
    // only on success.
    if (jobId <= 0)
        return fail(errorForStatus(cupsLastError()));
    open->jobId = jobId;
    // One document, marked last, so the job is complete when it is finished.
    if (cupsStartDocument(open->http, open->name.constData(), jobId, title.constData(),
                          CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The error is read before abortJob, because cancelling makes another request that would
        // replace it.
        const quint32 code = errorForStatus(cupsLastError());
        abortJob(open);
        return fail(code);
    }
    open->documentOpen = true;
    succeed();
    return quint32(jobId);
}

bool CupsSpoolerApi::startPagePrinter(SpoolerHandle handle)
{
    Session *open = session(handle);
    if (!open || !open->documentOpen || open->pageOpen)
        return fail(SpoolerError::InvalidHandle);
    // Pages exist only as a flag: writes need one open, and CUPS receives the data as one stream.
    open->pageOpen = true;
    return succeed();
}

bool CupsSpoolerApi::writePrinter(SpoolerHandle handle, const char *data, quint32 size,
                                  quint32 *written)
{
    if (written)
        *written = 0;
    Session *open = session(handle);
    if (!open || !open->pageOpen)
        return fail(SpoolerError::InvalidHandle);
    // Data streams straight into the open document request. *written stays 0 unless all of size
    // was accepted.
    if (cupsWriteRequestData(open->http, data, size) != HTTP_STATUS_CONTINUE) {
        open->writeFailed = true;
        return fail(SpoolerError::WriteFault);
    }
    if (written)
        *written = size;
    return succeed();
}

bool CupsSpoolerApi::endPagePrinter(SpoolerHandle handle)
{
    Session *open = session(handle);
    if (!open || !open->pageOpen)
        return fail(SpoolerError::InvalidHandle);
    open->pageOpen = false;
    return succeed();
}

bool CupsSpoolerApi::endDocPrinter(SpoolerHandle handle)
{
    Session *open = session(handle);
    if (!open || !open->documentOpen)
        return fail(SpoolerError::InvalidHandle);
    if (open->writeFailed) {
        // A job with only part of the label is not sent to the printer.
        abortJob(open);
        return succeed();
    }
    // The flags are cleared before finishing, so a failed finish still leaves the session ready
    // for a new document.
    open->documentOpen = false;
    open->pageOpen = false;
    const ipp_status_t status = cupsFinishDocument(open->http, open->name.constData());
    if (isError(status)) {
        abortJob(open);
        return fail(errorForStatus(status));
    }
    // The job now belongs to the scheduler: a later close or abort will not cancel it.
    open->jobId = 0;
    return succeed();
}

void CupsSpoolerApi::abortJob(Session *open)
{
    // Cancelled without purging, so the job stays in the scheduler's history; jobId 0 means there
    // is nothing to cancel.
    if (open->jobId > 0) {
        // The job's own connection may be mid-request; cancel on another one.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, open->name.constData(), open->jobId, 0);
    }
    open->jobId = 0;
    open->documentOpen = false;
    open->pageOpen = false;
}

bool CupsSpoolerApi::closePrinter(SpoolerHandle handle)
{
    // Removed first, so a second close of the same handle fails as invalid.
    const std::shared_ptr<Session> open = m_sessions.take(handle);
    if (!open)
        return fail(SpoolerError::InvalidHandle);
    if (open->documentOpen)
        abortJob(open.get());
    httpClose(open->http);
    return succeed();
}

// Asks over the session's own connection, so it needs an open handle. Missing attributes count as
// idle and accepting, as in the listing.
bool CupsSpoolerApi::queryPrinterState(Session *open, quint32 *status, QString *message)
{
    static const char *const wanted[] = {"printer-state", "printer-state-reasons",
                                         "printer-is-accepting-jobs", "printer-state-message"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(QString::fromUtf8(open->name)).toUtf8().constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ipp_t *response = cupsDoRequest(open->http, request, "/");
    const ipp_status_t answer = cupsLastError();
    if (!response || isError(answer)) {
        ippDelete(response);
        return fail(response ? errorForStatus(answer) : SpoolerError::SpoolerUnavailable);
    }
    ipp_attribute_t *state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t *accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    *status = statusBits(state ? ippGetInteger(state, 0) : IPP_PSTATE_IDLE,
                         accepting ? ippGetBoolean(accepting, 0) : true,
                         ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD));
    if (message)
        *message = text(ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT));
    ippDelete(response);
    return succeed();
}

bool CupsSpoolerApi::printerStatus(SpoolerHandle handle, quint32 *status)
{
    Session *open = session(handle);
    if (!open || !status)
        return fail(SpoolerError::InvalidHandle);
    return queryPrinterState(open, status, nullptr);
}

bool CupsSpoolerApi::getJob(SpoolerHandle handle, quint32 jobId, SpoolerJobInfo *job)
{
    Session *open = session(handle);
    if (!open || !job)
        return fail(SpoolerError::InvalidHandle);
    static const char *const wanted[] = {"job-state", "job-printer-state-message"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(QString::fromUtf8(open->name)).toUtf8().constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", int(jobId));
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ipp_t *response = cupsDoRequest(open->http, request, "/");
    const ipp_status_t answer = cupsLastError();
    if (response && answer == IPP_STATUS_ERROR_NOT_FOUND) {
        // Gone from the history: it ended long ago.
        ippDelete(response);
        *job = {SpoolerJobStatus::Complete, QString()};
        return succeed();
    }
    if (!response || isError(answer)) {
        ippDelete(response);
        return fail(response ? errorForStatus(answer) : SpoolerError::SpoolerUnavailable);
    }
    ipp_attribute_t *stateAttribute = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    // A job whose state is not reported counts as pending.
    const int state = stateAttribute ? ippGetInteger(stateAttribute, 0) : IPP_JSTATE_PENDING;
    job->statusText = text(ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT));
    ippDelete(response);

    quint32 printer = 0;
    QString printerMessage;
    // The printer's state is needed for the pending and processing cases; if it cannot be read,
    // the whole call fails.
    if (!queryPrinterState(open, &printer, &printerMessage))
        return false;
    if (job->statusText.isEmpty())
        job->statusText = printerMessage;
    switch (state) {
    case IPP_JSTATE_COMPLETED:
        job->status = SpoolerJobStatus::Complete | SpoolerJobStatus::Printed;
        break;
    case IPP_JSTATE_CANCELED:
        job->status = SpoolerJobStatus::Deleted;
        break;
    case IPP_JSTATE_ABORTED:
        job->status = SpoolerJobStatus::Deleted | SpoolerJobStatus::Error;
        break;
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_STOPPED:
        job->status = SpoolerJobStatus::Paused;
        break;
    default: // pending or processing: as far as its printer lets it
        job->status = state == IPP_JSTATE_PROCESSING ? SpoolerJobStatus::Printing
                                                     : SpoolerJobStatus::Spooling;
        // Example: a pending job on a stopped queue reporting "offline-report" gives Spooling |
        // BlockedDevQ | Offline.
        if (printer & SpoolerStatus::Paused)
            job->status |= SpoolerJobStatus::BlockedDevQ;
        if (printer & SpoolerStatus::Offline)
            job->status |= SpoolerJobStatus::Offline;
        if (printer & SpoolerStatus::Error)
            job->status |= SpoolerJobStatus::Error;
        break;
    }
    return succeed();
}

bool CupsSpoolerApi::cancelJob(SpoolerHandle handle, quint32 jobId)
{
    Session *open = session(handle);
    if (!open)
        return fail(SpoolerError::InvalidHandle);
    // Purged as well, so the job is not kept to be printed or restarted.
    if (!cupsCancelJob2(open->http, open->name.constData(), int(jobId), 1))
        return fail(errorForStatus(cupsLastError()));
    return succeed();
}

// Made on first call and kept for the process; its constructor runs on that first calling thread.
SpoolerApi *SpoolerApi::platform()
{
    static CupsSpoolerApi spooler;
    return &spooler;
}
