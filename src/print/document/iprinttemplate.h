#pragma once

#include "print/document/printdocument.h"
#include "print/document/printrecords.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Renders a job into a printer-neutral document.
class IPrintTemplate : public QObject
{
    Q_OBJECT

public:
    explicit IPrintTemplate(QObject *parent = nullptr) : QObject(parent) {}
    ~IPrintTemplate() override = default;

    // The PrintJobType served; the registry by job type is keyed by it.
    virtual int jobType() const = 0;
    // Ids the template answers to; none by default.
    virtual QStringList templateIds() const { return {}; }
    // Empties and fills the document. On failure returns false and, when
    // error is given, stores the reason there.
    virtual bool render(const PrintJob &job, const PrinterProfile &profile,
                        PrintDocument *document, QString *error) = 0;
};
