#pragma once

#include "print/document/iprinttemplate.h"
#include "print/templates/designertemplate.h"

#include <QVariantMap>

// A label designer document (a tpl.json resource) rendered with a payload:
// an element naming a payload variable prints the payload's value, else its
// design-time content.
class JsonLabelTemplate : public IPrintTemplate
{
    Q_OBJECT

public:
    JsonLabelTemplate(const QString &templateId, const QString &resourcePath,
                      QObject *parent = nullptr);

    int jobType() const override;
    QStringList templateIds() const override;
    bool render(const PrintJob &job, const PrinterProfile &profile, PrintDocument *document,
                QString *error) override;

    // (Re)reads and parses the resource; the message of a failure is kept in
    // loadError().
    bool load(QString *error);
    bool ensureLoaded(QString *error);
    // The preview of the definition, or {"templateId", "error"} when the
    // resource does not load.
    QVariantMap preview();

    QString templateId() const { return m_templateId; }
    QString resourcePath() const { return m_resourcePath; }
    bool isLoaded() const { return m_loaded; }
    QString loadError() const { return m_loadError; }
    const DesignerTemplateDefinition &definition() const { return m_definition; }

private:
    QString elementText(const TemplateElement &element, const QVariantMap &payload) const;
    void renderText(const TemplateElement &element, const QVariantMap &payload,
                    PrintDocument *document) const;
    void renderLine(const TemplateElement &element, PrintDocument *document) const;
    void renderRect(const TemplateElement &element, PrintDocument *document) const;
    void renderBarcode(const TemplateElement &element, const QVariantMap &payload,
                       PrintDocument *document) const;
    void renderQrCode(const TemplateElement &element, const QVariantMap &payload,
                      PrintDocument *document) const;
    bool renderTable(const TemplateElement &element, const QVariantMap &payload,
                     PrintDocument *document, QString *error) const;

    QString m_templateId;
    QString m_resourcePath;
    bool m_loaded = false;
    DesignerTemplateDefinition m_definition;
    QString m_loadError;
};
