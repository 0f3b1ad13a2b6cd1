#pragma once

#include <QHash>
#include <QString>

class IPrintEncoder;
class IPrintTemplate;
class IPrintTransport;
class IProfileResolver;
struct PrintJob;

// The registry of the pluggable print components the service owns: who
// renders a template id or job type, who resolves a profile, who encodes a
// protocol and who delivers over a transport kind. Plain lookups; the
// service sets them up and owns the objects.
struct PrintComponents
{
    IProfileResolver *profileResolver = nullptr;
    QHash<int, IPrintTemplate *> templatesByJobType;
    QHash<QString, IPrintTemplate *> templatesById;
    QHash<int, IPrintEncoder *> encodersByProtocol;
    QHash<int, IPrintTransport *> transportsByKind;

    // The template registered for the job's id, else the one for its job
    // type. Ids are registered trimmed, so an id with blanks around it finds
    // no template of its own.
    IPrintTemplate *templateFor(const PrintJob &job) const;
};
