#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class IPrintTemplate;
class QObject;

// The JSON label templates shipped as resources: their ids and display
// names, the resource behind an id, one loaded template object per id for
// the whole process, their previews, and their registration with a service.
class PrintTemplateCatalog
{
public:
    PrintTemplateCatalog() = delete;

    static QStringList candidateResourcePaths(const QString &resourcePath);
    static QString resolveResourcePath(const QString &resourcePath);
    // One {"id", "displayName", "resourcePath"} entry per template, by id.
    static QVariantList scanTemplates();
    static QHash<QString, QString> templatePathIndex();
    static QString resourcePathForId(const QString &templateId);
    static QVariantMap templatePreview(const QString &templateId);
    static QStringList templateIds();
    // Hands every catalogue template to registerTemplate, in catalogue
    // order, so the same one serves the label job type in every run; a
    // template made here becomes a child of owner, the registering service.
    using TemplateRegistration = std::function<void(IPrintTemplate *)>;
    static void registerAll(QObject *owner, const TemplateRegistration &registerTemplate);
    static QVariantList availableTemplates();
};
