/*
 * Keeps one process-wide factory and uses it to build port enumerators, falling back to the system
 * enumerator.
 */
#include "serial/serialportenumerator.h"

#include <QSerialPortInfo>

namespace {

SerialPortEnumerator::Factory &installedFactory()
{
    static SerialPortEnumerator::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<SerialPortEnumerator> SerialPortEnumerator::create()
{
    if (const Factory &factory = installedFactory()) {
        // The fallback is also used when the installed factory returns null.
        if (auto enumerator = factory())
            return enumerator;
    }
    return std::make_unique<SystemSerialPortEnumerator>();
}

void SerialPortEnumerator::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

QStringList SystemSerialPortEnumerator::systemPortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    names.reserve(ports.size());
    // Only the names are kept, in the order QSerialPortInfo reports them.
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    return names;
}
