#pragma once

#include <QFile>
#include <QString>

struct NetworkTaskContext;
struct DownloadResumeInfo;

// Body of a download task on a pool thread: one GET streamed into the
// destination file, resumed from a partial file when the request appends.
class DownloadRunner
{
public:
    explicit DownloadRunner(const NetworkTaskContext &context) : m_context(context) {}

    void run();

private:
    enum class Preparation { Ready, Complete, Failed };

    // Opens the destination (and record) file and decides where to resume.
    Preparation prepareFiles(const QString &cacheKey, QByteArray &rangeHeader);
    void transfer(const QByteArray &rangeHeader);
    void endWithError(int status, const QString &errorString, const QString &result);

    const NetworkTaskContext &m_context;
    QFile m_destination;
    QFile m_record;
    qint64 m_resumeOffset = 0;
};
