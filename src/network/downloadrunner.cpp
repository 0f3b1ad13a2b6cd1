#include "downloadrunner.h"

#include "bindtargetguard.h"
#include "downloadresumeinfo.h"
#include "downloadwriter.h"
#include "network.h"
#include "networklog.h"
#include "networktask.h"
#include "requestbuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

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
    if (m_context.bindTargetGone()) {
        endWithError(0, QStringLiteral("Operation canceled"), destPath);
        return;
    }
    const QString key = m_context.request.cacheKey();
    QByteArray rangeHeader;
    switch (prepareFiles(key, rangeHeader)) {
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
    transfer(rangeHeader);
}

DownloadRunner::Preparation DownloadRunner::prepareFiles(const QString &cacheKey,
                                                         QByteArray &rangeHeader)
{
    const NetworkRequestData::Download &download = *m_context.request.download;
    const QString recordPath = m_context.network->cacheFilePath(cacheKey);
    const QString folder = QFileInfo(download.destPath).absolutePath();
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        endWithError(-1, QStringLiteral("create destination directory failed"), download.destPath);
        return Preparation::Failed;
    }
    m_destination.setFileName(download.destPath);
    m_record.setFileName(recordPath);

    QIODevice::OpenMode destinationMode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (download.append && m_record.exists() && m_destination.exists()) {
        const DownloadResumeInfo info =
            DownloadResumeInfo::fromText(m_context.network->readCache(cacheKey));
        const qint64 size = m_destination.size();
        if (info.describesCompleteFile(size)) {
            m_context.callable.downloadProgress(info.fileSize, info.contentLength);
            return Preparation::Complete;
        }
        if (size == info.fileSize) {
            rangeHeader = QByteArrayLiteral("bytes=") + QByteArray::number(info.fileSize) + '-';
            destinationMode = QIODevice::WriteOnly | QIODevice::Append;
            m_resumeOffset = info.fileSize;
        }
    }
    if (!m_destination.open(destinationMode | QIODevice::Unbuffered)) {
        endWithError(-1, QStringLiteral("device not open"), QString());
        return Preparation::Failed;
    }
    // Opened without truncation: until the first accepted piece rewrites it,
    // the record keeps describing the file, so an error answer costs no resume.
    if (download.append && !m_record.open(QIODevice::ReadWrite)) {
        endWithError(-1, QStringLiteral("cache file device not open"), QString());
        return Preparation::Failed;
    }
    return Preparation::Ready;
}

void DownloadRunner::transfer(const QByteArray &rangeHeader)
{
    const CallableRelay &callable = m_context.callable;
    const NetworkRequestData &request = m_context.request;
    const QString destPath = request.download->destPath;

    QNetworkAccessManager manager;
    manager.setTransferTimeout(request.effectiveTimeout());
    QNetworkRequest httpRequest = RequestBuilder::buildRequest(request);
    if (!rangeHeader.isEmpty())
        httpRequest.setRawHeader("Range", rangeHeader);

    QEventLoop loop;
    QNetworkReply *reply = manager.get(httpRequest);
    reply->setReadBufferSize(readBufferSize);
    if (!request.verifyTls)
        QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                         [reply] { reply->ignoreSslErrors(); });
    DownloadWriter writer(reply, m_destination, request.download->append ? &m_record : nullptr,
                          !rangeHeader.isEmpty(), m_resumeOffset, callable);

    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&writer] { writer.writeAvailable(); });
    const auto abort = [reply] { reply->abort(); };
    QMetaObject::Connection bindConnection;
    if (m_context.bindGuard)
        bindConnection = QObject::connect(m_context.bindGuard, &BindTargetGuard::triggered,
                                          &manager, abort);
    QMetaObject::Connection quitConnection;
    if (QCoreApplication *app = QCoreApplication::instance())
        quitConnection = QObject::connect(app, &QCoreApplication::aboutToQuit, &manager, abort);
    if (m_context.bindTargetGone())
        abort();
    if (!reply->isFinished())
        loop.exec();
    QObject::disconnect(bindConnection);
    QObject::disconnect(quitConnection);

    if (reply->error() == QNetworkReply::NoError)
        writer.writeRemainder();
    m_destination.close();
    m_record.close();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool succeeded = status >= 200 && status <= 299
        && reply->error() == QNetworkReply::NoError && writer.failure().isEmpty();
    if (succeeded)
        callable.success(destPath);
    else if (writer.failure().isEmpty())
        callable.error(status, reply->errorString(), destPath);
    else
        callable.error(writer.failureStatus(), writer.failure(), destPath);
    NetworkLog::logResponse(httpRequest, request, destPath);
    m_context.releaseRequestObject();
    reply->deleteLater();
    callable.finish();
}

void DownloadRunner::endWithError(int status, const QString &errorString, const QString &result)
{
    m_context.callable.error(status, errorString, result);
    m_context.callable.finish();
    m_context.releaseRequestObject();
}
