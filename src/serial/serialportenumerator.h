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

    virtual ~SerialPortEnumerator() = default;

    // Port names in the order the source reports them.
    virtual QStringList portNames() const = 0;

    // A new enumerator from the installed factory, else the system one.
    static std::unique_ptr<SerialPortEnumerator> create();

    // Replaces the factory used by create(); an empty one restores the system.
    static void setFactory(Factory factory);
};

class SystemSerialPortEnumerator : public SerialPortEnumerator
{
public:
    QStringList portNames() const override;
};
