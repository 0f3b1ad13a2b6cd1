/*
 * Runs one download on a pool thread. run() reports start and checks the bound target.
 * prepareFiles() opens the destination and, for an appending download, reads the resume record to
 * pick a Range start. transfer() sends the GET through fetch(), which follows redirects with a
 * fresh DownloadWriter per answer, and then settles the outcome. The writer streams body pieces
 * into m_destination and rewrites m_record. finishDestination() commits or discards a QSaveFile.
 * Every path except shutdown reports to the callable, calls finish() and releases the request
 * object.
 */
#include "network/downloadrunner.h"

#include "network/bindtargetguard.h"
#include "network/downloadresumeinfo.h"
#include "network/downloadwriter.h"
#include "network/networklog.h"
#include "network/networktask.h"
#include "network/redirectrule.h"
#include "network/requestbuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace {

// Bounds what the HTTP layer buffers ahead of the disk, so memory stays flat
// however large the file is.
constexpr qint64 readBufferSize = 1024 * 1024;

} // namespace

void DownloadRunner::run()
{
    const CallableRelay &callable = m_context.callable;
    const QString destPath = m_context.request.download->destPath;

    callable.start();
    // A bound target destroyed before the start counts as cancelled, with status 0 and the
    // destination path as result.
    if (m_context.bindTargetGone()) {
        endWithError(0, QStringLiteral("Operation canceled"), destPath);
        return;
    }
    const QString key = m_context.request.cacheKey();
    // Failed has already reported through endWithError. Complete means the partial file is already
    // whole, so nothing is fetched.
    switch (prepareFiles(key)) {
    case Preparation::Failed:
        return;
    case Preparation::Complete:
        callable.success(destPath);
        callable.finish();
        m_context.releaseRequestObject();
        return;
    case Preparation::Ready:
        break;
    }
    transfer();
}

DownloadRunner::Preparation DownloadRunner::prepareFiles(const QString &cacheKey)
{
    const NetworkRequestData::Download &download = *m_context.request.download;
    const QString recordPath = m_context.cache.filePath(cacheKey);
    const QString folder = QFileInfo(download.destPath).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        endWithError(-1, QStringLiteral("create destination directory failed"), download.destPath);
        return Preparation::Failed;
    }
    m_record.setFileName(recordPath);

    if (!download.append) {
        m_newFile.setFileName(download.destPath);
        m_destination = &m_newFile;
        if (!m_newFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            endWithError(-1, QStringLiteral("device not open"), QString());
            return Preparation::Failed;
        }
        return Preparation::Ready;
    }

    m_partialFile.setFileName(download.destPath);
    m_destination = &m_partialFile;
    // Not truncated here: the file is started again only once a 2xx answer
    // arrives, so an error answer costs neither the file nor its resume.
    QIODevice::OpenMode destinationMode = QIODevice::ReadWrite;
    // Resumes only when both the record and the file exist. Otherwise the file is opened
    // ReadWrite, and the writer restarts it at the first 2xx answer.
    if (m_record.exists() && m_partialFile.exists()) {
        const DownloadResumeInfo info =
            DownloadResumeInfo::fromText(m_context.cache.read(cacheKey));
        const qint64 size = m_partialFile.size();
        if (info.describesCompleteFile(size)) {
            m_context.callable.downloadProgress(info.fileSize, info.contentLength);
            return Preparation::Complete;
        }
        // Example: fileSize 4096 with a 4096-byte file sends "bytes=4096-" and appends from offset
        // 4096. A 5000-byte file gets no Range and is downloaded whole.
        if (size == info.fileSize) {
            m_rangeHeader = QByteArrayLiteral("bytes=") + QByteArray::number(info.fileSize) + '-';
            m_storedETag = info.eTag.toUtf8();
            destinationMode = QIODevice::WriteOnly | QIODevice::Append;
            m_resumeOffset = info.fileSize;
        }
    }
    if (!m_partialFile.open(destinationMode | QIODevice::Unbuffered)) {
        endWithError(-1, QStringLiteral("device not open"), QString());
        return Preparation::Failed;
    }
    // Opened without truncation: until the first accepted piece rewrites it,
    // the record keeps describing the file, so an error answer costs no resume.
    if (!m_record.open(QIODevice::ReadWrite)) {
        endWithError(-1, QStringLiteral("cache file device not open"), QString());
        return Preparation::Failed;
    }
    return Preparation::Ready;
}

QNetworkReply *DownloadRunner::fetch(QNetworkAccessManager &manager, QEventLoop &loop,
                                     QNetworkRequest &httpRequest, DownloadWriter *&writer)
{
    for (int hop = 0;; ++hop) {
        QNetworkReply *reply = manager.get(httpRequest);
        reply->setReadBufferSize(readBufferSize);
        // One writer per answer: the body of a redirect is never written.
        delete writer;
        // The writer is told it is resuming only when a Range header was set. The record is passed
        // only when it is open, which happens for appending downloads alone.
        writer = new DownloadWriter(reply, *m_destination, m_record.isOpen() ? &m_record : nullptr,
                                    !m_rangeHeader.isEmpty(), m_resumeOffset, m_storedETag,
                                    m_context.callable);
        const QMetaObject::Connection readConnection = QObject::connect(
                reply, &QNetworkReply::readyRead, reply, [writer] { writer->writeAvailable(); });
        bool aborted = false;
        if (!m_context.awaitReply(manager, loop, reply, aborted))
            return nullptr;

        // An aborted reply, for example one the writer stopped with fail(), is taken as final and
        // never followed as a redirect.
        const auto next = aborted ? std::nullopt
                                  : RedirectRule::nextHop(*reply, httpRequest, "GET", hop);
        if (!next)
            return reply;
        QObject::disconnect(readConnection);
        reply->deleteLater();
        // Updated in place, so transfer logs the last request that was sent.
        httpRequest = next->request;
    }
}

void DownloadRunner::transfer()
{
    const CallableRelay &callable = m_context.callable;
    const NetworkRequestData &request = m_context.request;
    const QString destPath = request.download->destPath;

    QNetworkAccessManager manager;
    manager.setTransferTimeout(request.effectiveTimeout());
    QNetworkRequest httpRequest = RequestBuilder::buildRequest(request);
    if (!m_rangeHeader.isEmpty()) {
        httpRequest.setRawHeader("Range", m_rangeHeader);
        // A server whose file changed since the first half answers with the
        // whole new file instead of its tail.
        if (!m_storedETag.isEmpty())
            httpRequest.setRawHeader("If-Range", m_storedETag);
    }

    QEventLoop loop;
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    DownloadWriter *writer = nullptr;
    QNetworkReply *reply = fetch(manager, loop, httpRequest, writer);
    // Owns the last writer, so it is deleted on every return below, the shutdown one included.
    const std::unique_ptr<DownloadWriter> ownedWriter(writer);
    if (!reply)
        return; // shutting down: no further signal

    // Body data still buffered after finished is written only for a clean reply. writeRemainder
    // also flags a body shorter than its Content-Length.
    if (reply->error() == QNetworkReply::NoError) {
        writer->writeRemainder();
    }
    // Closed before the outcome is reported, which flushes the record to disk.
    m_record.close();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool succeeded = status >= 200 && status <= 299
        && reply->error() == QNetworkReply::NoError && writer->failure().isEmpty();
    QString placeError;
    if (!finishDestination(succeeded)) {
        placeError = m_newFile.errorString();
        succeeded = false;
    }
    // Report priority: a placement error first, then the writer's own failure and status, and only
    // otherwise the reply's status and error text.
    if (succeeded)
        callable.success(destPath);
    else if (!placeError.isEmpty())
        callable.error(-1, placeError, destPath);
    else if (writer->failure().isEmpty())
        callable.error(status, reply->errorString(), destPath);
    else
        callable.error(writer->failureStatus(), writer->failure(), destPath);
    NetworkLog::logResponse(httpRequest, request, destPath);
    m_context.releaseRequestObject();
    reply->deleteLater();
    callable.finish();
}

bool DownloadRunner::finishDestination(bool succeeded)
{
    // An appending download wrote its file in place, so there is nothing to commit.
    if (m_destination != &m_newFile) {
        m_partialFile.close();
        return true;
    }
    if (!succeeded) {
        m_newFile.cancelWriting();
        m_newFile.commit(); // removes the temporary file; the old one stays
        return true;
    }
    // On success commit puts the temporary file in place. When it returns false, m_newFile's
    // errorString holds the reason for transfer.
    return m_newFile.commit();
}

// Used for exits before a request is sent, so the callable still sees finish() after its error.
void DownloadRunner::endWithError(int status, const QString &errorString, const QString &result)
{
    m_context.callable.error(status, errorString, result);
    m_context.callable.finish();
    m_context.releaseRequestObject();
}
