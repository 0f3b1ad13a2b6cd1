#include "network/downloadwriter.h"

#include "network/downloadresumeinfo.h"
#include "network/responsecache.h"

#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {

// Start of "Content-Range: bytes <start>-<end>/<total>", -1 when unreadable.
qint64 contentRangeStart(const QByteArray &header)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+(\\d+)-"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

DownloadWriter::DownloadWriter(QNetworkReply *reply, QFileDevice &destination, QFile *record,
                               bool resuming, qint64 resumeOffset, const QByteArray &storedETag,
                               const CallableRelay &callable)
    : m_reply(reply),
      m_destination(destination),
      m_record(record),
      m_resumeOffset(resumeOffset),
      m_resuming(resuming),
      m_storedETag(storedETag),
      m_callable(callable)
{
}

DownloadWriter::BodyUse DownloadWriter::decideBodyUse()
{
    if (m_bodyUse != BodyUse::Undecided)
        return m_bodyUse;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        m_bodyUse = BodyUse::Discard; // an error page never reaches the file
        return m_bodyUse;
    }
    if (m_resuming && status == 206) {
        if (contentRangeStart(m_reply->rawHeader("Content-Range")) != m_resumeOffset) {
            fail(status, QStringLiteral("partial content does not continue the file"));
            return m_bodyUse;
        }
        // A server that ignored If-Range: the tail of another version of
        // the file must not be appended. The record is emptied, so the next
        // attempt starts the file again.
        const QByteArray eTag = m_reply->rawHeader("ETag");
        if (!m_storedETag.isEmpty() && !eTag.isEmpty() && eTag != m_storedETag) {
            if (m_record && m_record->isOpen())
                m_record->resize(0);
            fail(status, QStringLiteral("partial content belongs to another version of the file"));
            return m_bodyUse;
        }
    } else {
        // The whole file: started again from 0. Only now is an earlier file
        // given up, so an error answer leaves it as it was.
        m_resumeOffset = 0;
        if (m_destination.size() > 0 && (!m_destination.resize(0) || !m_destination.seek(0))) {
            fail(-1, m_destination.errorString());
            return m_bodyUse;
        }
    }
    m_bodyUse = BodyUse::Write;
    return m_bodyUse;
}

void DownloadWriter::writeAvailable()
{
    if (m_reply->error() != QNetworkReply::NoError)
        return;
    if (decideBodyUse() != BodyUse::Write) {
        if (m_reply->isOpen())
            m_reply->readAll(); // dropped, so it does not pile up in memory
        return;
    }
    writePiece(m_reply->readAll());
}

void DownloadWriter::writeRemainder()
{
    if (!m_destination.isOpen() || decideBodyUse() != BodyUse::Write)
        return;
    // Written like every other piece, so the record never lags behind the file.
    const QByteArray rest = m_reply->readAll();
    if (!rest.isEmpty() && !writePiece(rest))
        return;
    // A decoded body has another length than the one announced for the wire.
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!(encoding.isEmpty() || encoding == "identity") || !announced.isValid())
        return;
    const qint64 received = m_destination.size() - m_resumeOffset;
    if (received < announced.toLongLong()) {
        refuse(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
               QStringLiteral("Connection closed after %1 of %2 bytes")
                       .arg(received)
                       .arg(announced.toLongLong()));
    }
}

bool DownloadWriter::writePiece(const QByteArray &piece)
{
    const qint64 contentLength =
        m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() + m_resumeOffset;
    if (m_destination.write(piece) != piece.size() || !m_destination.flush()) {
        fail(-1, m_destination.errorString());
        return false;
    }
    const qint64 fileSize = m_destination.size();
    if (m_record && m_record->isOpen())
        writeRecord(contentLength, fileSize);
    m_callable.downloadProgress(fileSize, contentLength);
    return true;
}

void DownloadWriter::writeRecord(qint64 contentLength, qint64 fileSize)
{
    DownloadResumeInfo info;
    info.contentLength = contentLength;
    info.eTag = QString::fromUtf8(m_reply->rawHeader("ETag"));
    info.fileSize = fileSize;
    m_record->resize(0);
    m_record->seek(0);
    m_record->write(ResponseCache::encode(QString::fromUtf8(info.toJson())));
    m_record->flush();
}

void DownloadWriter::refuse(int status, const QString &reason)
{
    m_bodyUse = BodyUse::Discard;
    m_failure = reason;
    m_failureStatus = status;
}

void DownloadWriter::fail(int status, const QString &reason)
{
    refuse(status, reason);
    m_reply->abort();
}
