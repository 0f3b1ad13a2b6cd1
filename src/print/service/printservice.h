#pragma once

#include "print/document/printrecords.h"
#include "print/service/offthreaddiscovery.h"
#include "print/service/printcomponents.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class DocumentOpener;
class IPrinterDiscovery;
struct PrintJobOutcome;

// What QML prints through ("printService"): the printers of the last
// discovery and the current one, the chosen label template (kept across
// runs), status and error texts and a busy flag, and the registry of the
// pluggable print components, of which a default set is installed on first
// use. A job itself runs through PrintJobPipeline; this class shows its
// outcome. Template ids are trimmed here, where QML calls in.
class PrintService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList printerNames READ printerNames NOTIFY printersChanged)
    Q_PROPERTY(QStringList printerIds READ printerIds NOTIFY printersChanged)
    Q_PROPERTY(QString currentPrinterId READ currentPrinterId NOTIFY currentPrinterChanged)
    Q_PROPERTY(QString currentPrinterName READ currentPrinterName NOTIFY currentPrinterChanged)
    Q_PROPERTY(QString selectedTemplateId READ selectedTemplateId WRITE setSelectedTemplateId
                       NOTIFY selectedTemplateIdChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QStringList availablePrinterIds READ availablePrinterIds NOTIFY printersChanged)

public:
    explicit PrintService(QObject *parent = nullptr);
    ~PrintService() override;

    QStringList printerNames() const;
    QStringList printerIds() const;
    // The ids of listed printers that can print now: a stopped (paused),
    // offline or failed queue is listed but not available.
    QStringList availablePrinterIds() const;
    QString currentPrinterId() const { return m_currentPrinterId; }
    QString currentPrinterName() const;
    QString selectedTemplateId() const { return m_selectedTemplateId; }
    QString statusMessage() const { return m_statusMessage; }
    QString lastError() const { return m_lastError; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE bool refreshPrinters();
    Q_INVOKABLE bool selectPrinter(const QString &printerId);
    Q_INVOKABLE bool printLabel(const QVariantMap &payload);
    Q_INVOKABLE bool printLabel(const QVariantMap &payload, int copies);
    Q_INVOKABLE bool printLabelWithTemplate(const QString &templateId, const QVariantMap &payload);
    Q_INVOKABLE bool printLabelWithTemplate(const QString &templateId, const QVariantMap &payload,
                                            int copies);
    Q_INVOKABLE bool testPrint(const QString &templateId = QStringLiteral("weight_label"));
    Q_INVOKABLE QVariantList availableTemplates();
    Q_INVOKABLE QVariantMap templatePreview(const QString &templateId) const;
    Q_INVOKABLE void setSelectedTemplateId(const QString &templateId);

    // Components: each one set or registered becomes a child of the service;
    // a later one under the same key takes over, the earlier stays a child.
    void setDiscovery(IPrinterDiscovery *discovery);
    void setProfileResolver(IProfileResolver *resolver);
    void registerEncoder(IPrintEncoder *encoder);
    void registerTransport(IPrintTransport *transport);
    void registerTemplate(IPrintTemplate *printTemplate);
    void ensureDefaults();

    // How long a refresh waits on the GUI thread for a discovery that runs on
    // a thread of its own; a slower one is applied when it arrives.
    static constexpr int refreshWaitMs = 12;

    // How a written preview is opened; the desktop's viewer by default.
    void setDocumentOpener(std::unique_ptr<DocumentOpener> opener);

    // Runs one job to the current printer (a preview without one) and shows
    // the outcome in lastError and statusMessage.
    bool submitJob(const PrintJob &job);

signals:
    void printersChanged();
    void currentPrinterChanged();
    void selectedTemplateIdChanged();
    void statusMessageChanged();
    void lastErrorChanged();
    void busyChanged();

private:
    void setStatusMessage(const QString &message);
    void setLastError(const QString &error);
    void setBusy(bool busy);
    const PrinterDescriptor *currentPrinterDescriptor() const;

    void adopt(QObject *component);
    bool printWithTemplate(const QString &templateId, const QVariantMap &payload, int copies);
    bool failJob(const QString &error);
    bool showOutcome(const PrintJobOutcome &outcome);
    bool applyDiscovery(const QList<PrinterDescriptor> &printers, const QString &discoveryError);

    QList<PrinterDescriptor> m_printers;
    QString m_currentPrinterId;
    QString m_selectedTemplateId;
    QString m_statusMessage;
    QString m_lastError;
    bool m_busy = false;
    IPrinterDiscovery *m_discovery = nullptr;
    PrintComponents m_components;
    bool m_defaultsInstalled = false;
    std::unique_ptr<DocumentOpener> m_documentOpener;
    bool m_lastRefreshOk = true;
    OffThreadDiscovery m_offThreadDiscovery;
};
