#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class SerialPortEnumerator;
template <typename T>
class QFutureWatcher;

// Reads the port list on a worker thread and hands each list back on the
// thread that owns the reader. Listing the ports reads the device tree and
// takes tens of milliseconds: on the GUI thread that stalls the window's
// start and every weight that arrives meanwhile.
//
// One read runs at a time. The worker reaches only what the enumerator's
// scan copied when the read started, never the reader, so a reader destroyed
// during a read is safe: the late list goes nowhere.
class PortListReader : public QObject
{
    Q_OBJECT

public:
    explicit PortListReader(std::unique_ptr<SerialPortEnumerator> enumerator, QObject *parent = nullptr);
    ~PortListReader() override;

    // A read that sees the ports as they are from now on. While a read runs,
    // its list may be older than the request: it is dropped and one more read
    // follows it, however many requests came meanwhile.
    void request();

    // A periodic read: skipped while a read runs, whose list is recent enough.
    void poll();

signals:
    void listRead(const QStringList &names);

private:
    void start();
    void finish();

    std::unique_ptr<SerialPortEnumerator> m_enumerator;
    QFutureWatcher<QStringList> *m_watcher;
    bool m_running = false;
    bool m_readAgain = false;
};
