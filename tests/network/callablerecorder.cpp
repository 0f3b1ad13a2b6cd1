/*
 * The constructor creates a NetworkCallable as the recorder's child and connects each of its
 * signals to a lambda that appends an Entry with the signal name, its arguments and whether the
 * slot ran on the application's main thread. The other methods only read m_entries: names keeps
 * arrival order, milestones drops the progress signals, argumentsOf returns the first match, and
 * waitForFinish runs the event loop until a finish entry exists.
 */
#include "callablerecorder.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

CallableRecorder::CallableRecorder(QObject *parent)
    : QObject(parent), m_callable(new NetworkCallable(this))
{
    NetworkCallable *c = m_callable;
    // With the recorder as context and the default connection type, a signal emitted from another
    // thread is queued and recorded on the recorder's thread, so onGuiThread tells where the slot
    // ran, not where the signal was emitted.
    connect(c, &NetworkCallable::start, this, [this] { record(QStringLiteral("start"), {}); });
    connect(c, &NetworkCallable::finish, this, [this] { record(QStringLiteral("finish"), {}); });
    connect(c, &NetworkCallable::error, this, [this](int status, const QString &text, const QString &result) {
        record(QStringLiteral("error"), {status, text, result});
    });
    connect(c, &NetworkCallable::success, this,
            [this](const QString &result) { record(QStringLiteral("success"), {result}); });
    connect(c, &NetworkCallable::cache, this,
            [this](const QString &result) { record(QStringLiteral("cache"), {result}); });
    connect(c, &NetworkCallable::uploadProgress, this, [this](qlonglong sent, qlonglong total) {
        record(QStringLiteral("uploadProgress"), {sent, total});
    });
    connect(c, &NetworkCallable::downloadProgress, this, [this](qlonglong received, qlonglong total) {
        record(QStringLiteral("downloadProgress"), {received, total});
    });
}

void CallableRecorder::record(const QString &name, const QVariantList &arguments)
{
    // Compares against the QCoreApplication's thread, so an application object must exist before
    // any signal is recorded.
    m_entries.append({name, arguments, QThread::currentThread() == QCoreApplication::instance()->thread()});
}

QStringList CallableRecorder::names() const
{
    QStringList list;
    for (const Entry &entry : m_entries)
        list.append(entry.name);
    return list;
}

QStringList CallableRecorder::milestones() const
{
    QStringList list = names();
    // removeAll drops every occurrence, because the number of progress signals depends on timing.
    list.removeAll(QStringLiteral("uploadProgress"));
    list.removeAll(QStringLiteral("downloadProgress"));
    return list;
}

QVariantList CallableRecorder::argumentsOf(const QString &name) const
{
    for (const Entry &entry : m_entries) {
        if (entry.name == name)
            return entry.arguments;
    }
    return {};
}

bool CallableRecorder::allOnGuiThread() const
{
    for (const Entry &entry : m_entries) {
        if (!entry.onGuiThread)
            return false;
    }
    return true;
}

bool CallableRecorder::waitForFinish(int timeoutMs)
{
    // qWaitFor processes events between polls, which lets queued signals arrive; it returns false
    // if no finish has been recorded within timeoutMs.
    return QTest::qWaitFor([this] { return finished(); }, timeoutMs);
}
