/*
 * Writes a download's resume record as indented JSON and reads it back. Missing or non-numeric
 * lengths read as 0, and a missing eTag reads as empty.
 */
#include "network/downloadresumeinfo.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// Non-number values, including a string such as "5", give 0.
qint64 wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    // Integers are kept exactly, beyond the 53 bits a double holds.
    constexpr qint64 notAnInteger = std::numeric_limits<qint64>::min();
    const qint64 exact = value.toInteger(notAnInteger);
    // toInteger returns the marker for a double that has a fraction, which is then rounded: 12.6
    // gives 13.
    return exact != notAnInteger ? exact : qint64(std::llround(value.toDouble()));
}

} // namespace

bool DownloadResumeInfo::describesCompleteFile(qint64 actualFileSize) const
{
    // Example: contentLength 1000, fileSize 1000 and a 1000-byte file count as complete. A
    // 999-byte file, or an unknown length of 0, does not.
    return contentLength > 0 && contentLength == fileSize && actualFileSize == contentLength;
}

QByteArray DownloadResumeInfo::toJson() const
{
    const QJsonObject object{{QStringLiteral("contentLength"), contentLength},
                             {QStringLiteral("eTag"), eTag},
                             {QStringLiteral("fileSize"), fileSize}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

DownloadResumeInfo DownloadResumeInfo::fromText(const QString &text)
{
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    DownloadResumeInfo info;
    info.contentLength = wholeNumber(object.value(QStringLiteral("contentLength")));
    info.eTag = object.value(QStringLiteral("eTag")).toString();
    info.fileSize = wholeNumber(object.value(QStringLiteral("fileSize")));
    return info;
}
