#include "serial/portlistreader.h"

#include "serial/serialportenumerator.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

namespace {

// Port reads have a thread of their own: the shared pool also runs work that
// holds a thread for seconds, and a read must not queue behind it. The pool
// goes with the application, which waits for a read still running.
QThreadPool *portReadPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return pool;
}

QFuture<QStringList> runOffThread(SerialPortEnumerator::Scan scan)
{
    auto promise = std::make_shared<QPromise<QStringList>>();
    QFuture<QStringList> future = promise->future();
    promise->start();
    portReadPool()->start([promise, scan = std::move(scan)] {
        promise->addResult(scan());
        promise->finish();
    });
    return future;
}

} // namespace

PortListReader::PortListReader(std::unique_ptr<SerialPortEnumerator> enumerator, QObject *parent)
    : QObject(parent)
    , m_enumerator(std::move(enumerator))
    , m_watcher(new QFutureWatcher<QStringList>(this))
{
    connect(m_watcher, &QFutureWatcherBase::finished, this, &PortListReader::finish);
}

PortListReader::~PortListReader() = default;

void PortListReader::request()
{
    if (m_running)
        m_readAgain = true;
    else
        start();
}

void PortListReader::poll()
{
    if (!m_running)
        start();
}

void PortListReader::start()
{
    m_running = true;
    m_readAgain = false;
    m_watcher->setFuture(runOffThread(m_enumerator->scan()));
}

void PortListReader::finish()
{
    m_running = false;
    if (m_readAgain) {
        start();
        return;
    }
    const QFuture<QStringList> read = m_watcher->future();
    if (read.resultCount() > 0)
        emit listRead(read.result());
}
