/*
 * Each public report wraps its signal emission in a lambda and passes it to deliver. deliver
 * queues that lambda to the context object's thread.
 */
#include "network/callablerelay.h"

#include <QMetaObject>

CallableRelay::CallableRelay(NetworkCallable *callable, QObject *context)
    : m_callable(callable), m_context(context)
{
}

template<typename Emit>
void CallableRelay::deliver(Emit emitSignal) const
{
    // Skips queueing when the callable is already gone. This check alone is not enough, because
    // the callable can vanish before the queued call runs.
    if (!exists())
        return;
    QMetaObject::invokeMethod(
        m_context,
        [callable = m_callable, emitSignal] {
            if (callable)
                emitSignal(callable.data());
        },
        Qt::QueuedConnection);
}

void CallableRelay::start() const
{
    deliver([](NetworkCallable *c) { emit c->start(); });
}

void CallableRelay::finish() const
{
    deliver([](NetworkCallable *c) { emit c->finish(); });
}

void CallableRelay::error(int status, const QString &errorString, const QString &result) const
{
    // The arguments are captured by value, so they stay alive until the queued call runs, after
    // the caller has returned.
    deliver([=](NetworkCallable *c) { emit c->error(status, errorString, result); });
}

void CallableRelay::success(const QString &result) const
{
    deliver([=](NetworkCallable *c) { emit c->success(result); });
}

void CallableRelay::cache(const QString &result) const
{
    deliver([=](NetworkCallable *c) { emit c->cache(result); });
}

void CallableRelay::uploadProgress(qint64 sent, qint64 total) const
{
    deliver([=](NetworkCallable *c) { emit c->uploadProgress(sent, total); });
}

void CallableRelay::downloadProgress(qint64 received, qint64 total) const
{
    deliver([=](NetworkCallable *c) { emit c->downloadProgress(received, total); });
}
