#include "cupsspoolerapi.h"

#include <QUrl>

#include <cups/cups.h>

namespace {

// An IPP status as the spooler's error number.
quint32 errorForStatus(ipp_status_t status)
{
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
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Queue names are printable, without blanks, "/", "\" or "#".
bool isValidQueueName(const QString &name)
{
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

QString printerUri(const QString &name)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", name.toUtf8().constData());
    return QString::fromUtf8(uri);
}

} // namespace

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
    cupsSetPasswordCB2(declinePassword, nullptr);
}

CupsSpoolerApi::~CupsSpoolerApi()
{
    const QList<SpoolerHandle> handles = m_sessions.keys();
    for (SpoolerHandle handle : handles)
        closePrinter(handle);
}

bool CupsSpoolerApi::fail(quint32 code)
{
    m_lastError = code;
    return false;
}

bool CupsSpoolerApi::succeed()
{
    m_lastError = SpoolerError::None;
    return true;
}

CupsSpoolerApi::Session *CupsSpoolerApi::session(SpoolerHandle handle)
{
    const auto found = m_sessions.constFind(handle);
    return found == m_sessions.constEnd() ? nullptr : found->get();
}

quint32 CupsSpoolerApi::listingSize(const QList<SpoolerPrinterEntry> &entries)
{
    // A fixed record per printer plus its texts as NUL-terminated UTF-16.
    constexpr quint32 recordBytes = 136;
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
    static const char *const wanted[] = {"printer-name",   "printer-info",
                                         "printer-make-and-model", "device-uri",
                                         "printer-state",  "printer-state-reasons",
                                         "printer-is-accepting-jobs"};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const ipp_status_t status = cupsLastError();
    if (!response || (isError(status) && status != IPP_STATUS_ERROR_NOT_FOUND)) {
        ippDelete(response);
        return fail(response ? errorForStatus(status) : SpoolerError::SpoolerUnavailable);
    }

    const char *defaultName = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    const QString defaultQueue = defaultName ? QString::fromUtf8(defaultName) : QString();
    for (ipp_attribute_t *attribute = ippFirstAttribute(response); attribute;) {
        while (attribute && ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
            attribute = ippNextAttribute(response);
        if (!attribute)
            break;
        SpoolerPrinterEntry entry;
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
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                30000, nullptr);
    if (!http)
        return fail(SpoolerError::SpoolerUnavailable);

    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printerName).toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    ipp_t *response = cupsDoRequest(http, request, "/");
    const ipp_status_t status = cupsLastError();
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
    Session *open = session(handle);
    if (!open || open->documentOpen)
        return fail(SpoolerError::InvalidHandle);
    if (info.dataType.compare(QLatin1String("RAW"), Qt::CaseInsensitive) != 0)
        return fail(SpoolerError::InvalidDataType);

    const QByteArray title = info.documentName.toUtf8();
    const int jobId = cupsCreateJob(open->http, open->name.constData(), title.constData(), 0,
                                    nullptr);
    if (jobId <= 0)
        return fail(errorForStatus(cupsLastError()));
    open->jobId = jobId;
    // One document, marked last, so the job is complete when it is finished.
    if (cupsStartDocument(open->http, open->name.constData(), jobId, title.constData(),
                          CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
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
    open->documentOpen = false;
    open->pageOpen = false;
    const ipp_status_t status = cupsFinishDocument(open->http, open->name.constData());
    if (isError(status)) {
        abortJob(open);
        return fail(errorForStatus(status));
    }
    open->jobId = 0;
    return succeed();
}

void CupsSpoolerApi::abortJob(Session *open)
{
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
    const std::shared_ptr<Session> open = m_sessions.take(handle);
    if (!open)
        return fail(SpoolerError::InvalidHandle);
    if (open->documentOpen)
        abortJob(open.get());
    httpClose(open->http);
    return succeed();
}

SpoolerApi *SpoolerApi::platform()
{
    static CupsSpoolerApi spooler;
    return &spooler;
}
