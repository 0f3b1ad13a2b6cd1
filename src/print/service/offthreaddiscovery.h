#pragma once

#include "print/document/printrecords.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IPrinterDiscovery;

// Runs a printer discovery on a thread of its own, so that a print system
// that accepts a connection and never answers cannot freeze the window. The
// caller waits for it a bounded time: a discovery that finishes within it is
// applied at once, as a synchronous one would be; a later one is handed to
// the receiver on the GUI thread when it arrives. One runs at a time; a
// thread still stuck when the program ends is left behind, never waited for.
class OffThreadDiscovery
{
public:
    struct Outcome
    {
        QList<PrinterDescriptor> printers;
        QString error;
        const IPrinterDiscovery *source = nullptr; // the discovery the copy was made of
    };
    using Receiver = std::function<void(const Outcome &)>;

    explicit OffThreadDiscovery(Receiver lateOutcome);
    ~OffThreadDiscovery();
    OffThreadDiscovery(const OffThreadDiscovery &) = delete;
    OffThreadDiscovery &operator=(const OffThreadDiscovery &) = delete;

    bool isRunning() const;

    // Starts copy (owned from now on) and waits up to waitMs. The outcome
    // when it finished in time; else false, and the receiver gets it later.
    bool run(std::unique_ptr<IPrinterDiscovery> copy, const IPrinterDiscovery *source, int waitMs,
             Outcome *outcome);

private:
    struct Run;
    struct Channel;

    std::shared_ptr<Channel> m_channel;
    std::shared_ptr<Run> m_running;
};
