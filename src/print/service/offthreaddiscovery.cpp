/*
 * Runs one discovery copy on a detached thread and lets the caller wait for it a bounded time.
 * Caller and thread share a Run record whose taken flag decides who applies the outcome, once: the
 * waiting caller if it finished in time, otherwise a closure queued to the Channel's context
 * object in the owner's thread. The thread holds the Channel only weakly, and the destructor
 * closes it under its lock. A thread finishing after that posts nothing, and a closure already
 * queued does nothing.
 */
#include "print/service/offthreaddiscovery.h"

#include "print/document/iprinterdiscovery.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Shared by the caller and the worker thread. Every field is read and written only under mutex.
struct OffThreadDiscovery::Run
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool taken = false; // applied, by the waiting caller or by the receiver
    Outcome outcome;
};

// What the thread reaches back through: cleared under the lock when the
// owner goes, so a late thread never touches a destroyed receiver.
struct OffThreadDiscovery::Channel
{
    std::mutex mutex;
    QObject context; // lives in the owner's thread; deliveries are queued to it
    Receiver receiver;
    bool open = true;
};

OffThreadDiscovery::OffThreadDiscovery(Receiver lateOutcome) : m_channel(std::make_shared<Channel>())
{
    m_channel->receiver = std::move(lateOutcome);
}

OffThreadDiscovery::~OffThreadDiscovery()
{
    std::lock_guard<std::mutex> lock(m_channel->mutex);
    m_channel->open = false;
    m_channel->receiver = nullptr;
}

// Stays true from run until the outcome is taken, including an outcome that is finished but still
// waiting in the queue. Only then may a new run start.
bool OffThreadDiscovery::isRunning() const
{
    if (!m_running)
        return false;
    std::lock_guard<std::mutex> lock(m_running->mutex);
    return !m_running->taken;
}

bool OffThreadDiscovery::run(std::unique_ptr<IPrinterDiscovery> copy,
                             const IPrinterDiscovery *source, int waitMs, Outcome *outcome)
{
    auto run = std::make_shared<Run>();
    run->outcome.source = source;
    m_running = run;
    std::weak_ptr<Channel> channel = m_channel;
    std::thread([run, channel, discovery = std::move(copy)]() mutable {
        QList<PrinterDescriptor> printers = discovery->discover();
        const QString error = discovery->lastError();
        // The copy is destroyed here on the worker thread, before the outcome is published.
        discovery.reset();
        {
            std::lock_guard<std::mutex> lock(run->mutex);
            run->outcome.printers = std::move(printers);
            run->outcome.error = error;
            run->finished = true;
        }
        run->done.notify_all();
        const std::shared_ptr<Channel> reach = channel.lock();
        if (!reach)
            return;
        // The lock is held across the open check and the post. The destructor then cannot close
        // the channel between the two, and the shared_ptr keeps context alive meanwhile.
        std::lock_guard<std::mutex> lock(reach->mutex);
        if (!reach->open)
            return;
        QMetaObject::invokeMethod(
                &reach->context,
                [run, channel] {
                    const std::shared_ptr<Channel> owner = channel.lock();
                    {
                        std::lock_guard<std::mutex> lock(run->mutex);
                        // The thread posts after every run, even one the caller already took in
                        // time. The taken flag makes that post do nothing, as it does after the
                        // owner has closed the channel.
                        if (run->taken || !owner || !owner->open)
                            return;
                        run->taken = true;
                    }
                    // Called outside the Run lock, in the owner's thread.
                    owner->receiver(run->outcome);
                },
                Qt::QueuedConnection);
    }).detach();

    std::unique_lock<std::mutex> lock(run->mutex);
    // With the predicate, wait_for returns whether finished is set. A result that lands right at
    // the timeout still counts as in time, and waitMs 0 only checks once.
    if (!run->done.wait_for(lock, std::chrono::milliseconds(waitMs), [&run] { return run->finished; }))
        return false;
    // The lock is still held, so the queued closure will see taken and skip its delivery.
    run->taken = true;
    *outcome = run->outcome;
    return true;
}
