#pragma once

#include "print/document/iprinttemplate.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

// The built-in 60 × 40 mm price label, drawn from the payload without a
// template resource; for a self-test job the 80 × 90 mm TSPL sample label.
class WeightLabelTemplate : public IPrintTemplate
{
    Q_OBJECT

public:
    explicit WeightLabelTemplate(QObject *parent = nullptr);

    int jobType() const override;
    QStringList templateIds() const override;
    bool render(const PrintJob &job, const PrinterProfile &profile, PrintDocument *document,
                QString *error) override;

    // The payload's text under key; the fallback only when the key is missing
    // or null (an empty text stays empty).
    static QString payloadText(const QVariantMap &payload, const QString &key,
                               const QString &fallback);
    static void renderSample(const PrintJob &job, PrintDocument *document);
    // A ruled table; every number in whole millimetres, drawn at 8 dots per mm.
    static void appendGridTable(PrintDocument *document, int x, int y, int width,
                                int headerHeight, int rowHeight, const QStringList &headers,
                                const QList<QStringList> &rows);
};
