#pragma once

#include "print/document/printrecords.h"

#include <QString>

#include <functional>
#include <optional>

class DocumentOpener;
struct PrintDocument;
struct PrintComponents;

// How one job ended: a failure with its reason, or a success with the
// status text for the operator.
struct PrintJobOutcome
{
    bool ok = false;
    QString error;
    QString status;

    static PrintJobOutcome failure(const QString &error) { return {false, error, QString()}; }
    static PrintJobOutcome success(const QString &status) { return {true, QString(), status}; }
};

// The road every label travels: template → profile → document → encoder →
// transport, or, without a printer, a PDF preview opened on the desktop.
// It holds no state of its own and changes none; the caller shows the
// outcome.
class PrintJobPipeline
{
public:
    // Told true just before the transport gets the bytes and false once it
    // returns: the only stretch of a job that waits on a printer.
    using DeliveryObserver = std::function<void(bool delivering)>;

    PrintJobPipeline(const PrintComponents &components, DocumentOpener *opener);

    // The job goes to printer, or becomes a preview when there is none. The
    // template id is used as the job holds it.
    PrintJobOutcome run(const PrintJob &job, const std::optional<PrinterDescriptor> &printer,
                        const DeliveryObserver &observeDelivery) const;

private:
    PrintJobOutcome preview(const PrintDocument &document, const PrintJob &job,
                            const PrinterProfile &profile) const;
    PrintJobOutcome deliver(const PrintDocument &document, const PrintJob &job,
                            const PrinterDescriptor &printer, const PrinterProfile &profile,
                            const DeliveryObserver &observeDelivery) const;

    const PrintComponents &m_components;
    DocumentOpener *m_opener;
};
