#pragma once

#include <QByteArray>
#include <QString>

// What an appending download knows about its partial file, kept in the cache
// folder beside the response cache files and rewritten after every piece.
struct DownloadResumeInfo
{
    qint64 contentLength = 0; // the whole file's length, 0 when unknown
    QString eTag;
    qint64 fileSize = 0; // bytes of the file written so far

    // The file is whole only when the record knows a length and both agree.
    bool describesCompleteFile(qint64 actualFileSize) const;

    // Indented JSON; text that is not a JSON object gives an empty record.
    QByteArray toJson() const;
    static DownloadResumeInfo fromText(const QString &text);
};
