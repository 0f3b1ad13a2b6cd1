#pragma once

#include "network/networkcallable.h"

#include <QPointer>
#include <QString>

// Reports a task's outcome to its NetworkCallable from a pool thread. Each
// report is queued to an object of the callable's thread and emitted there
// only if the callable still exists at that moment, so a callable destroyed
// by QML is never touched; reports keep the order in which they were made.
class CallableRelay
{
public:
    // context: a long-lived object in the callable's thread.
    CallableRelay(NetworkCallable *callable, QObject *context);

    // Whether the callable still existed just now (it may go at any time).
    bool exists() const { return !m_callable.isNull(); }

    void start() const;
    void finish() const;
    void error(int status, const QString &errorString, const QString &result) const;
    void success(const QString &result) const;
    void cache(const QString &result) const;
    void uploadProgress(qint64 sent, qint64 total) const;
    void downloadProgress(qint64 received, qint64 total) const;

private:
    template<typename Emit>
    void deliver(Emit emitSignal) const;

    QPointer<NetworkCallable> m_callable;
    QObject *m_context;
};
