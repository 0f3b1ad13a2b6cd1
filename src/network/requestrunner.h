#pragma once

#include <QString>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
struct NetworkTaskContext;

// Body of a request task on a pool thread: cache mode, attempts, the outcome
// reported through the callable, finish() last.
class RequestRunner
{
public:
    explicit RequestRunner(const NetworkTaskContext &context) : m_context(context) {}

    void run();

private:
    // false: the process is shutting down and the task must end silently.
    bool runAttempts(const QString &cacheKey);
    // Waits for one answer, aborted by the bound target or the quit; false
    // when the process is shutting down (the reply is then gone).
    bool await(QNetworkAccessManager &manager, QEventLoop &loop, QNetworkReply *reply,
               bool &aborted);

    const NetworkTaskContext &m_context;
};
