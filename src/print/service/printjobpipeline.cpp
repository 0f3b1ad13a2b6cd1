/*
 * Carries one print job through to an outcome. It picks the template by id or job type and
 * resolves a profile for the printer, or uses a fixed preview profile when there is none. It then
 * renders a document and either encodes and submits it over the transport, or writes a PDF preview
 * and opens it. The first step that fails ends the run with that step's text, and later steps do
 * not run. Components are read from the registry reference on every call, so entries added after
 * construction are seen.
 */
#include "print/service/printjobpipeline.h"

#include "print/document/iprintencoder.h"
#include "print/document/iprinttemplate.h"
#include "print/document/iprinttransport.h"
#include "print/document/iprofileresolver.h"
#include "print/service/documentopener.h"
#include "print/service/pdfpreviewexporter.h"
#include "print/service/printcomponents.h"

#include <QUrl>

namespace {

// Used without a current printer; never registered or stored.
PrinterProfile previewProfile()
{
    // Its dpi of 203 matches the exporter's own fallback. The encoding is UTF-8, not the GB18030
    // of the built-in TSPL profiles.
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

bool isBlank(const QString &text)
{
    // Decides only which wording the missing-template failure uses: a blank id names the job type
    // instead.
    return text.trimmed().isEmpty();
}

} // namespace

PrintJobPipeline::PrintJobPipeline(const PrintComponents &components, DocumentOpener *opener)
    : m_components(components), m_opener(opener)
{
}

PrintJobOutcome PrintJobPipeline::run(const PrintJob &job,
                                      const std::optional<PrinterDescriptor> &printer,
                                      const DeliveryObserver &observeDelivery) const
{
    IPrintTemplate *printTemplate = m_components.templateFor(job);
    if (!printTemplate) {
        return PrintJobOutcome::failure(
                isBlank(job.templateId)
                        ? QStringLiteral("No template registered for job type %1.").arg(job.jobType)
                        : QStringLiteral("No template registered for template id '%1'.")
                                  .arg(job.templateId));
    }

    PrinterProfile profile;
    // A resolver that succeeds may overwrite the whole profile, dpi included.
    profile.dpi = 203;
    if (printer) {
        if (!m_components.profileResolver)
            return PrintJobOutcome::failure(QStringLiteral("Print profile resolver is not configured."));
        QString error;
        // On failure the resolver's text is passed on as it stands.
        if (!m_components.profileResolver->resolve(*printer, &profile, &error))
            return PrintJobOutcome::failure(error);
    } else {
        profile = previewProfile();
    }

    PrintDocument document;
    QString renderError;
    // The template receives the profile, so the same job can render differently for the preview
    // and for a real printer.
    if (!printTemplate->render(job, profile, &document, &renderError))
        return PrintJobOutcome::failure(renderError);

    return printer ? deliver(document, job, *printer, profile, observeDelivery)
                   : preview(document, job, profile);
}

PrintJobOutcome PrintJobPipeline::preview(const PrintDocument &document, const PrintJob &job,
                                          const PrinterProfile &profile) const
{
    QString path;
    QString error;
    if (!PdfPreviewExporter::exportPreview(document, job, profile, &path, &error))
        return PrintJobOutcome::failure(error);
    // A null opener still leaves the file written and reports success. Whether the viewer opens is
    // not checked.
    if (m_opener)
        m_opener->open(QUrl::fromLocalFile(path));
    return PrintJobOutcome::success(
            QStringLiteral("No printer connected. Exported PDF preview to %1").arg(path));
}

PrintJobOutcome PrintJobPipeline::deliver(const PrintDocument &document, const PrintJob &job,
                                          const PrinterDescriptor &printer,
                                          const PrinterProfile &profile,
                                          const DeliveryObserver &observeDelivery) const
{
    // A protocol of 0 in the job means the profile's default, so with a built-in profile the TSPL
    // encoder is chosen.
    const int protocol = job.protocol != 0 ? job.protocol : profile.defaultProtocol;
    IPrintEncoder *encoder = m_components.encodersByProtocol.value(protocol);
    if (!encoder)
        return PrintJobOutcome::failure(QStringLiteral("No encoder registered for protocol %1.").arg(protocol));
    const EncodedPayload payload = encoder->encode(document, profile);
    if (!payload.ok)
        return PrintJobOutcome::failure(payload.error);

    // In the same way, a descriptor with transport kind 0 uses the profile's default transport.
    const int kind = printer.transportKind != 0 ? printer.transportKind : profile.defaultTransport;
    IPrintTransport *transport = m_components.transportsByKind.value(kind);
    if (!transport)
        return PrintJobOutcome::failure(QStringLiteral("No transport registered for transport %1.").arg(kind));

    // The observer brackets only submit. An encoding or lookup failure returns before it is ever
    // called.
    if (observeDelivery)
        observeDelivery(true);
    const PrintResult result = transport->submit(payload.data, printer, profile);
    if (observeDelivery)
        observeDelivery(false);
    if (!result.ok)
        return PrintJobOutcome::failure(result.message);
    return PrintJobOutcome::success(QStringLiteral("Print job submitted via %1.").arg(result.jobId));
}
