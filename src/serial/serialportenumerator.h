#pragma once

#include <QStringList>

#include <functional>
#include <memory>

// Where the port list comes from. The system one lists what the serial driver
// reports; tests install another through setFactory to add pseudo-terminals,
// which the system list never shows.
class SerialPortEnumerator
{
public:
    using Factory = std::function<std::unique_ptr<SerialPortEnumerator>()>;

    // One read of the port names, in the order the source reports them. It
    // holds copies of everything it looks at and may run on any thread, so the
    // connection can run it on a worker while the enumerator's data changes.
    using Scan = std::function<QStringList()>;

    virtual ~SerialPortEnumerator() = default;

    // Called on the thread that owns the connection, once per read.
    virtual Scan scan() const = 0;

    // A new enumerator from the installed factory, else the system one.
    static std::unique_ptr<SerialPortEnumerator> create();

    // Replaces the factory used by create(); an empty one restores the system.
    static void setFactory(Factory factory);
};

class SystemSerialPortEnumerator : public SerialPortEnumerator
{
public:
    Scan scan() const override { return &systemPortNames; }

    // The names QSerialPortInfo::availablePorts reports; safe on any thread.
    static QStringList systemPortNames();
};
