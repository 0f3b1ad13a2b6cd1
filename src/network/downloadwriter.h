#pragma once

#include "network/callablerelay.h"

#include <QFileDevice>

class QFile;
class QNetworkReply;

// Streams a download's answer into the destination file as it arrives and,
// for an appending download, keeps the resume record in step with the file.
// Only a 2xx body is written, and the file is started again from 0 only then;
// a resumed file is continued only by a 206 whose range starts at the file's
// end and whose ETag is the one stored with the first half, and a 200 starts
// it again from 0.
class DownloadWriter
{
public:
    // resuming: the request carries our Range for the bytes after resumeOffset;
    // storedETag is the ETag of the first half (empty when unknown).
    DownloadWriter(QNetworkReply *reply, QFileDevice &destination, QFile *record, bool resuming,
                   qint64 resumeOffset, const QByteArray &storedETag,
                   const CallableRelay &callable);

    // On each ready-data notification.
    void writeAvailable();
    // After the reply has finished without error: what it still holds. A body
    // shorter than its Content-Length is then a failure: the HTTP layer may
    // report a connection the server closed mid-body as a finished answer.
    // The file and record keep what arrived, so the next attempt resumes
    // from there.
    void writeRemainder();

    // Why the answer could not be used although the transfer went well;
    // empty when there is no such reason. The status is -1 for a local
    // failure (writing the file), else the HTTP status of the answer.
    QString failure() const { return m_failure; }
    int failureStatus() const { return m_failureStatus; }

private:
    enum class BodyUse { Undecided, Write, Discard };

    BodyUse decideBodyUse();
    bool writePiece(const QByteArray &piece);
    void writeRecord(qint64 contentLength, qint64 fileSize);
    // Records why the answer is not used; fail() also stops the transfer.
    void refuse(int status, const QString &reason);
    void fail(int status, const QString &reason);

    QNetworkReply *m_reply;
    QFileDevice &m_destination;
    QFile *m_record;
    qint64 m_resumeOffset;
    bool m_resuming;
    QByteArray m_storedETag;
    const CallableRelay &m_callable;
    BodyUse m_bodyUse = BodyUse::Undecided;
    QString m_failure;
    int m_failureStatus = 0;
};
