/*
 * The print service as a QObject. It holds the registered components, which it parents to itself,
 * the discovered printer list, the current printer id and the selected template id kept in
 * settings. Status, error and busy emit their change signals only on a real change. ensureDefaults
 * fills empty component slots once, on the first refresh or template listing, and keeps anything
 * registered earlier. refreshPrinters runs a copyable discovery off the GUI thread and applies its
 * outcome at once or through the late receiver. applyDiscovery keeps the current printer while it
 * is still listed.
 */
#include "print/service/printservice.h"

#include "print/discovery/winspooldiscovery.h"
#include "print/document/iprintencoder.h"
#include "print/document/iprinterdiscovery.h"
#include "print/document/iprinttemplate.h"
#include "print/document/iprinttransport.h"
#include "print/encoders/tsplencoder.h"
#include "print/profiles/builtinprofileresolver.h"
#include "print/service/documentopener.h"
#include "print/service/printsettings.h"
#include "print/templates/printtemplatecatalog.h"
#include "print/templates/weightlabeltemplate.h"
#include "print/transports/winspoolbridge.h"
#include "print/transports/winspooltransport.h"

namespace {

// The template id is stored here trimmed.
const QString selectedTemplateKey = QStringLiteral("print/selectedTemplateId");

} // namespace

// The late receiver runs in this object's thread. The OffThreadDiscovery member's destructor
// closes its channel, so no late outcome is handed to a destroyed service.
PrintService::PrintService(QObject *parent)
    : QObject(parent),
      m_documentOpener(std::make_unique<DesktopDocumentOpener>()),
      m_offThreadDiscovery([this](const OffThreadDiscovery::Outcome &outcome) {
          // A late answer of a discovery that has since been replaced is stale.
          if (outcome.source == m_discovery)
              m_lastRefreshOk = applyDiscovery(outcome.printers, outcome.error);
      })
{
    const auto settings = PrintSettings::open();
    // The stored id is read trimmed, matching how setSelectedTemplateId compares and stores it.
    m_selectedTemplateId = settings->value(selectedTemplateKey).toString().trimmed();
}

PrintService::~PrintService() = default;

QStringList PrintService::printerNames() const
{
    QStringList names;
    names.reserve(m_printers.size());
    for (const PrinterDescriptor &printer : m_printers)
        names.append(printer.name);
    return names;
}

QStringList PrintService::printerIds() const
{
    QStringList ids;
    ids.reserve(m_printers.size());
    for (const PrinterDescriptor &printer : m_printers)
        ids.append(printer.id);
    return ids;
}

// Unlike printerIds, this leaves out printers not marked available.
QStringList PrintService::availablePrinterIds() const
{
    QStringList ids;
    for (const PrinterDescriptor &printer : m_printers) {
        if (printer.available)
            ids.append(printer.id);
    }
    return ids;
}

// The pointer refers into m_printers and is invalid once applyDiscovery replaces the list.
const PrinterDescriptor *PrintService::currentPrinterDescriptor() const
{
    for (const PrinterDescriptor &printer : m_printers) {
        if (printer.id == m_currentPrinterId)
            return &printer;
    }
    return nullptr;
}

QString PrintService::currentPrinterName() const
{
    const PrinterDescriptor *current = currentPrinterDescriptor();
    return current ? current->name : QString();
}

void PrintService::setStatusMessage(const QString &message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    emit statusMessageChanged();
}

void PrintService::setLastError(const QString &error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    emit lastErrorChanged();
}

void PrintService::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

// Reparenting makes the service delete the component. Null, or one already parented here, is left
// as it is.
void PrintService::adopt(QObject *component)
{
    if (component && component->parent() != this)
        component->setParent(this);
}

// The previous discovery stays a child and is not deleted. Because the late receiver compares
// sources, outcomes from the old discovery are dropped from now on.
void PrintService::setDiscovery(IPrinterDiscovery *discovery)
{
    adopt(discovery);
    m_discovery = discovery;
}

void PrintService::setProfileResolver(IProfileResolver *resolver)
{
    adopt(resolver);
    m_components.profileResolver = resolver;
}

void PrintService::registerEncoder(IPrintEncoder *encoder)
{
    if (!encoder)
        return;
    adopt(encoder);
    // A second encoder for the same protocol replaces the map entry. The first stays a child.
    m_components.encodersByProtocol.insert(encoder->protocol(), encoder);
}

void PrintService::registerTransport(IPrintTransport *transport)
{
    if (!transport)
        return;
    adopt(transport);
    m_components.transportsByKind.insert(transport->kind(), transport);
}

void PrintService::registerTemplate(IPrintTemplate *printTemplate)
{
    if (!printTemplate)
        return;
    adopt(printTemplate);
    // A later template with the same job type, or the same trimmed id, replaces the earlier entry.
    // Blank ids are skipped.
    m_components.templatesByJobType.insert(printTemplate->jobType(), printTemplate);
    const QStringList ids = printTemplate->templateIds();
    for (const QString &id : ids) {
        const QString key = id.trimmed();
        if (!key.isEmpty())
            m_components.templatesById.insert(key, printTemplate);
    }
}

void PrintService::setDocumentOpener(std::unique_ptr<DocumentOpener> opener)
{
    // Replacing the opener destroys the previous one.
    m_documentOpener = std::move(opener);
}

void PrintService::ensureDefaults()
{
    // Runs only once, and each default is installed only where nothing is registered yet.
    // Components registered before the first refresh are therefore kept.
    if (m_defaultsInstalled)
        return;
    if (!m_components.profileResolver)
        setProfileResolver(new BuiltInProfileResolver());
    if (!m_components.templatesByJobType.contains(PrintJobType::Label))
        registerTemplate(new WeightLabelTemplate());
    // Catalog templates go through registerTemplate, so one reporting the Label job type or an
    // existing id replaces the entry made above.
    PrintTemplateCatalog::registerAll(this, [this](IPrintTemplate *printTemplate) {
        registerTemplate(printTemplate);
    });
    if (!m_components.encodersByProtocol.contains(PrintProtocol::Tspl))
        registerEncoder(new TsplEncoder());
    if (!m_discovery)
        setDiscovery(new WinSpoolDiscovery(WinSpoolBridge::sharedBridge(), this));
    if (!m_components.transportsByKind.contains(PrinterTransportKind::WinSpool))
        registerTransport(new WinSpoolTransport(WinSpoolBridge::sharedBridge(), this));
    m_defaultsInstalled = true;
}

bool PrintService::refreshPrinters()
{
    ensureDefaults();
    if (!m_discovery) {
        setLastError(QStringLiteral("Print discovery is not configured for this platform."));
        return false;
    }
    // A discovery that returns no copy is run synchronously in the calling thread.
    std::unique_ptr<IPrinterDiscovery> copy(m_discovery->copyForWorker());
    if (!copy) {
        const QList<PrinterDescriptor> printers = m_discovery->discover();
        m_lastRefreshOk = applyDiscovery(printers, m_discovery->lastError());
        return m_lastRefreshOk;
    }
    // The slow call runs away from the GUI thread; the window never waits
    // for it longer than a frame. While one is still out, no second starts.
    if (m_offThreadDiscovery.isRunning())
        return m_lastRefreshOk;
    OffThreadDiscovery::Outcome outcome;
    // If the run does not finish in time, the previous result is returned. The real outcome comes
    // later through the receiver given in the constructor.
    if (m_offThreadDiscovery.run(std::move(copy), m_discovery, refreshWaitMs, &outcome))
        m_lastRefreshOk = applyDiscovery(outcome.printers, outcome.error);
    return m_lastRefreshOk;
}

bool PrintService::applyDiscovery(const QList<PrinterDescriptor> &printers,
                                  const QString &discoveryError)
{
    // The list is replaced and printersChanged is emitted on every call, even when nothing
    // changed.
    m_printers = printers;
    emit printersChanged();
    const QString error = discoveryError.trimmed();

    if (!m_printers.isEmpty()) {
        // The current printer is kept while its id is still listed, otherwise the first printer is
        // taken. With current "A" and a new list [B, C], B becomes current.
        if (m_currentPrinterId.isEmpty() || !currentPrinterDescriptor()) {
            m_currentPrinterId = m_printers.constFirst().id;
            emit currentPrinterChanged();
        }
        setStatusMessage(QStringLiteral("Discovered %1 printer(s).").arg(m_printers.size()));
        // A non-empty list still counts as success while keeping the discovery's text as the last
        // error.
        setLastError(error);
        return true;
    }

    // The signal fires even if no printer was current. An empty list without an error counts as
    // success.
    m_currentPrinterId.clear();
    emit currentPrinterChanged();
    setLastError(error);
    if (!error.isEmpty()) {
        setStatusMessage(QStringLiteral("Printer discovery failed: %1").arg(error));
        return false;
    }
    setStatusMessage(QStringLiteral("No printers discovered."));
    return true;
}

// An unknown id leaves the current printer unchanged. Selecting the current one again clears the
// error without emitting currentPrinterChanged.
bool PrintService::selectPrinter(const QString &printerId)
{
    for (const PrinterDescriptor &printer : qAsConst(m_printers)) {
        if (printer.id != printerId)
            continue;
        if (m_currentPrinterId != printerId) {
            m_currentPrinterId = printerId;
            emit currentPrinterChanged();
        }
        setLastError(QString());
        return true;
    }
    setLastError(QStringLiteral("Printer '%1' was not found.").arg(printerId));
    return false;
}

void PrintService::setSelectedTemplateId(const QString &templateId)
{
    // The comparison is done after trimming, so " x " against a stored "x" saves nothing and emits
    // nothing.
    const QString trimmed = templateId.trimmed();
    if (trimmed == m_selectedTemplateId)
        return;
    m_selectedTemplateId = trimmed;
    const auto settings = PrintSettings::open();
    settings->setValue(selectedTemplateKey, trimmed);
    emit selectedTemplateIdChanged();
}

QVariantList PrintService::availableTemplates()
{
    ensureDefaults();
    return PrintTemplateCatalog::availableTemplates();
}

QVariantMap PrintService::templatePreview(const QString &templateId) const
{
    const QString trimmed = templateId.trimmed();
    // A blank id returns the id as given, untrimmed, with an error. Any other id goes to the
    // catalog trimmed. Being const, this does not install defaults.
    if (trimmed.isEmpty()) {
        return {{QStringLiteral("templateId"), templateId},
                {QStringLiteral("error"), QStringLiteral("Template id is empty.")}};
    }
    return PrintTemplateCatalog::templatePreview(trimmed);
}
