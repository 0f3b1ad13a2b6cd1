#pragma once

#include <QString>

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

    const NetworkTaskContext &m_context;
};
