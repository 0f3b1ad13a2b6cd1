// The printing half of PrintService: the print operations QML calls and the
// one pipeline every label travels through.
#include "printservice.h"

#include "documentopener.h"
#include "iprintencoder.h"
#include "iprinttemplate.h"
#include "iprinttransport.h"
#include "iprofileresolver.h"
#include "pdfpreviewexporter.h"
#include "printtemplatecatalog.h"

#include <QUrl>

namespace {

// Used without a current printer; never registered or stored.
PrinterProfile previewProfile()
{
    PrinterProfile profile;
    profile.id = QStringLiteral("pdf_fallback");
    profile.name = QStringLiteral("PDF Fallback Preview");
    profile.defaultProtocol = PrintProtocol::Tspl;
    profile.protocols = {PrintProtocol::Tspl};
    profile.defaultTransport = PrinterTransportKind::Queue;
    profile.dpi = 203;
    profile.encoding = QStringLiteral("UTF-8");
    return profile;
}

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
    return printLabelWithTemplate(m_selectedTemplateId, payload, 1);
}

bool PrintService::printLabel(const QVariantMap &payload, int copies)
{
    return printLabelWithTemplate(m_selectedTemplateId, payload, copies);
}

bool PrintService::printLabelWithTemplate(const QString &templateId, const QVariantMap &payload)
{
    return printLabelWithTemplate(templateId, payload, 1);
}

bool PrintService::printLabelWithTemplate(const QString &templateId, const QVariantMap &payload,
                                          int copies)
{
    ensureDefaults();
    QString id = templateId.trimmed();
    if (id.isEmpty())
        id = catalogueChoice();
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
    job.templateId = templateId;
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

IPrintTemplate *PrintService::templateFor(const PrintJob &job) const
{
    const QString id = job.templateId.trimmed();
    if (!id.isEmpty()) {
        if (IPrintTemplate *byId = m_templatesById.value(id))
            return byId;
    }
    return m_templatesByJobType.value(job.jobType);
}

bool PrintService::submitJob(const PrintJob &job)
{
    // The delivery of a label waits for the printer with the window still
    // painting; a print started from inside that wait is refused.
    if (m_busy)
        return failJob(QStringLiteral("Another label is still being delivered."));

    IPrintTemplate *printTemplate = templateFor(job);
    if (!printTemplate) {
        return failJob(job.templateId.trimmed().isEmpty()
                               ? QStringLiteral("No template registered for job type %1.").arg(job.jobType)
                               : QStringLiteral("No template registered for template id '%1'.")
                                         .arg(job.templateId));
    }

    // A copy: a handler of busyChanged may refresh the printer list while the
    // transport still needs the descriptor.
    const PrinterDescriptor *listed = currentPrinterDescriptor();
    const bool hasPrinter = listed != nullptr;
    const PrinterDescriptor printer = hasPrinter ? *listed : PrinterDescriptor();

    PrinterProfile profile;
    profile.dpi = 203;
    if (hasPrinter) {
        if (!m_profileResolver)
            return failJob(QStringLiteral("Print profile resolver is not configured."));
        QString error;
        if (!m_profileResolver->resolve(printer, &profile, &error))
            return failJob(error);
    } else {
        profile = previewProfile();
    }

    PrintDocument document;
    QString renderError;
    if (!printTemplate->render(job, profile, &document, &renderError))
        return failJob(renderError);

    if (!hasPrinter) {
        QString path;
        QString exportError;
        if (!exportPdfPreview(document, job, profile, &path, &exportError))
            return failJob(exportError);
        if (m_documentOpener)
            m_documentOpener->open(QUrl::fromLocalFile(path));
        setLastError(QString());
        setStatusMessage(QStringLiteral("No printer connected. Exported PDF preview to %1").arg(path));
        return true;
    }

    const int protocol = job.protocol != 0 ? job.protocol : profile.defaultProtocol;
    IPrintEncoder *encoder = m_encodersByProtocol.value(protocol);
    if (!encoder)
        return failJob(QStringLiteral("No encoder registered for protocol %1.").arg(protocol));
    const EncodedPayload payload = encoder->encode(document, profile);
    if (!payload.ok)
        return failJob(payload.error);

    const int kind = printer.transportKind != 0 ? printer.transportKind : profile.defaultTransport;
    IPrintTransport *transport = m_transportsByKind.value(kind);
    if (!transport)
        return failJob(QStringLiteral("No transport registered for transport %1.").arg(kind));

    setBusy(true);
    const PrintResult result = transport->submit(payload.data, printer, profile);
    setBusy(false);
    if (!result.ok)
        return failJob(result.message);

    setLastError(QString());
    setStatusMessage(QStringLiteral("Print job submitted via %1.").arg(result.jobId));
    return true;
}

bool PrintService::exportPdfPreview(const PrintDocument &document, const PrintJob &job,
                                    const PrinterProfile &profile, QString *filePath,
                                    QString *error) const
{
    return PdfPreviewExporter::exportPreview(document, job, profile, filePath, error);
}
