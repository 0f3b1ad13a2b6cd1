#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class DownloadWriter;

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
    Preparation prepareFiles(const QString &cacheKey);
    void transfer();
    // Sends the GET, following redirects; the final answer, or null when the
    // process is shutting down.
    QNetworkReply *fetch(QNetworkAccessManager &manager, QEventLoop &loop,
                         QNetworkRequest &httpRequest, DownloadWriter *&writer);
    // Puts the new file in place (a download without append); false when
    // that fails.
    bool finishDestination(bool succeeded);
    void endWithError(int status, const QString &errorString, const QString &result);

    const NetworkTaskContext &m_context;
    // An appending download continues its partial file in place; any other
    // writes a temporary file beside the destination and puts it in place only
    // on success, so a failed download never destroys the file it replaces.
    QFile m_partialFile;
    QSaveFile m_newFile;
    QFileDevice *m_destination = nullptr;
    QFile m_record;
    qint64 m_resumeOffset = 0;
    QByteArray m_rangeHeader;
    QByteArray m_storedETag;
};
