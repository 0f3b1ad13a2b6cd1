// The printing half of PrintService: the print operations QML calls, each
// handing one job to the pipeline and showing how it ended.
#include "print/service/printservice.h"

#include "print/service/printjobpipeline.h"
#include "print/templates/printtemplatecatalog.h"

namespace {

QVariantMap selfTestPayload()
{
    return {{QStringLiteral("name"), QStringLiteral("测试商品")},
            {QStringLiteral("weight"), QStringLiteral("1.23")},
            {QStringLiteral("unit"), QStringLiteral("kg")},
            {QStringLiteral("total"), QStringLiteral("12.30")},
            {QStringLiteral("barcode"), QStringLiteral("6901234567890")},
            {QStringLiteral("qrText"), QStringLiteral("https://labels.example.com/print-test")}};
}

// The catalogue's "tpl1" when it lists one, else its first entry.
QString catalogueChoice()
{
    const QVariantList entries = PrintTemplateCatalog::availableTemplates();
    for (const QVariant &entry : entries) {
        const QString id = entry.toMap().value(QStringLiteral("id")).toString().trimmed();
        if (id == QLatin1String("tpl1"))
            return id;
    }
    return entries.isEmpty()
            ? QString()
            : entries.constFirst().toMap().value(QStringLiteral("id")).toString().trimmed();
}

} // namespace

bool PrintService::printLabel(const QVariantMap &payload)
{
    return printWithTemplate(m_selectedTemplateId, payload, 1);
}

bool PrintService::printLabel(const QVariantMap &payload, int copies)
{
    return printWithTemplate(m_selectedTemplateId, payload, copies);
}

bool PrintService::printLabelWithTemplate(const QString &templateId, const QVariantMap &payload)
{
    return printWithTemplate(templateId.trimmed(), payload, 1);
}

bool PrintService::printLabelWithTemplate(const QString &templateId, const QVariantMap &payload,
                                          int copies)
{
    return printWithTemplate(templateId.trimmed(), payload, copies);
}

// templateId is trimmed already: the stored choice is kept trimmed.
bool PrintService::printWithTemplate(const QString &templateId, const QVariantMap &payload,
                                     int copies)
{
    ensureDefaults();
    const QString id = templateId.isEmpty() ? catalogueChoice() : templateId;
    if (id.isEmpty())
        return failJob(QStringLiteral("No printable template is available."));

    PrintJob job;
    job.jobType = PrintJobType::Label;
    job.templateId = id;
    job.payload = payload;
    job.copies = copies >= 1 ? copies : 1;
    job.printerId = m_currentPrinterId;
    return submitJob(job);
}

bool PrintService::testPrint(const QString &templateId)
{
    ensureDefaults();
    PrintJob job;
    job.jobType = PrintJobType::Label;
    job.templateId = templateId.trimmed();
    job.payload = selfTestPayload();
    job.copies = 1;
    job.printerId = m_currentPrinterId;
    job.tag = QStringLiteral("self-test");
    return submitJob(job);
}

bool PrintService::failJob(const QString &error)
{
    setLastError(error);
    return false;
}

bool PrintService::showOutcome(const PrintJobOutcome &outcome)
{
    if (!outcome.ok)
        return failJob(outcome.error);
    setLastError(QString());
    setStatusMessage(outcome.status);
    return true;
}

bool PrintService::submitJob(const PrintJob &job)
{
    // The delivery of a label waits for the printer with the window still
    // painting; a print started from inside that wait is refused.
    if (m_busy)
        return failJob(QStringLiteral("Another label is still being delivered."));

    // A copy: a handler of busyChanged may refresh the printer list while the
    // transport still needs the descriptor.
    std::optional<PrinterDescriptor> printer;
    if (const PrinterDescriptor *listed = currentPrinterDescriptor())
        printer = *listed;

    const PrintJobPipeline pipeline(m_components, m_documentOpener.get());
    return showOutcome(pipeline.run(job, printer, [this](bool delivering) { setBusy(delivering); }));
}
