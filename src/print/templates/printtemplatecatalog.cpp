/*
 * Finds the JSON label templates among the compiled-in resources and serves them by id.
 * scanTemplates lists the *.json files of several resource folders, and every lookup rescans them:
 * templatePathIndex, templateIds, resourcePathForId and registerAll all start from a fresh scan.
 * resolveResourcePath then tries prefix variants of a path until one exists. Loaded
 * JsonLabelTemplate objects sit in a process-wide cache keyed by trimmed id and held through
 * QPointer, so a template deleted along with its owner reads as absent and is made again by the
 * next preview or registration.
 */
#include "print/templates/printtemplatecatalog.h"

#include "print/templates/jsonlabeltemplate.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Searched in this order by scanTemplates; an id found in more than one folder is listed once.
const QStringList &templateFolders()
{
    static const QStringList folders = {QStringLiteral(":/qt/qml/Tarvos/src/print_templates"),
                                        QStringLiteral(":/src/print_templates"),
                                        QStringLiteral(":/Tarvos/src/print_templates")};
    return folders;
}

// Guarded: a template belongs to the service that registered it and goes
// with it; the cache then counts the id as absent.
QHash<QString, QPointer<JsonLabelTemplate>> &templateCache()
{
    static QHash<QString, QPointer<JsonLabelTemplate>> cache;
    return cache;
}

// An id matching the pattern, such as one ending in _12, gets the formatted label with its digits
// (12). Any other id only has its underscores turned into spaces, so weight_label shows as "weight
// label".
QString displayName(const QString &id)
{
    static const QRegularExpression ticket(QStringLiteral("^ticket_(\\d+)$"));
    const QRegularExpressionMatch match = ticket.match(id);
    if (match.hasMatch())
        return QStringLiteral("小票样式 %1").arg(match.captured(1));
    return QString(id).replace(u'_', u' ');
}

// The index's entries in catalogue (id) order.
QList<QPair<QString, QString>> orderedIndex()
{
    // Hash order is unspecified, so the pairs are sorted. Ids are unique keys, so sorting the
    // pairs gives plain id order.
    const QHash<QString, QString> index = PrintTemplateCatalog::templatePathIndex();
    QList<QPair<QString, QString>> entries;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        entries.append({it.key(), it.value()});
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

// Example: "src/print_templates/a.json" gets ":/" prepended, then yields three candidates: the
// prefixed path, the same under ":/qt/qml/" plus the module folder, and, since it starts with
// "src/", the same under the bare module folder. A path already inside the module folder instead
// gains the variants without that folder and under ":/qt/qml/". Duplicates are dropped while
// first-seen order is kept.
QStringList PrintTemplateCatalog::candidateResourcePaths(const QString &resourcePath)
{
    if (resourcePath.isEmpty())
        return {};
    const QString prefixed = resourcePath.startsWith(QLatin1String(":/"))
            ? resourcePath
            : QStringLiteral(":/") + resourcePath;
    const QString relative = prefixed.mid(2);
    QStringList candidates = {prefixed, QStringLiteral(":/qt/qml/Tarvos/") + relative};
    if (relative.startsWith(QLatin1String("Tarvos/"))) {
        candidates << QStringLiteral(":/") + relative.mid(7)
                   << QStringLiteral(":/qt/qml/") + relative;
    }
    if (relative.startsWith(QLatin1String("src/")))
        candidates << QStringLiteral(":/Tarvos/") + relative;
    candidates.removeDuplicates();
    return candidates;
}

// Returns the first candidate that exists. If none exists, it returns the input unchanged, so an
// empty path stays empty and an unresolvable one is still returned as given.
QString PrintTemplateCatalog::resolveResourcePath(const QString &resourcePath)
{
    const QStringList candidates = candidateResourcePaths(resourcePath);
    for (const QString &candidate : candidates) {
        if (QFile::exists(candidate))
            return candidate;
    }
    return resourcePath;
}

QVariantList PrintTemplateCatalog::scanTemplates()
{
    QSet<QString> seen;
    QStringList ids;
    for (const QString &folder : templateFolders()) {
        const QStringList files = QDir(folder).entryList(
                {QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &file : files) {
            // The id is the name up to the first dot, so "a.b.json" and "a.json" both map to "a"
            // and only the first seen is kept.
            const QString id = file.section(u'.', 0, 0).trimmed();
            if (id.isEmpty() || seen.contains(id))
                continue;
            seen.insert(id);
            ids.append(id);
        }
    }
    std::sort(ids.begin(), ids.end()); // UTF-16 code units, case-sensitive

    // The resourcePath is always built under :/src/print_templates, whichever folder held the
    // file; resolveResourcePath later maps it to the variant that exists.
    QVariantList entries;
    for (const QString &id : qAsConst(ids)) {
        entries.append(QVariantMap{
                {QStringLiteral("id"), id},
                {QStringLiteral("displayName"), displayName(id)},
                {QStringLiteral("resourcePath"), QStringLiteral(":/src/print_templates/%1.json").arg(id)}});
    }
    return entries;
}

QHash<QString, QString> PrintTemplateCatalog::templatePathIndex()
{
    QHash<QString, QString> index;
    const QVariantList entries = scanTemplates();
    for (const QVariant &value : entries) {
        const QVariantMap entry = value.toMap();
        const QString id = entry.value(QStringLiteral("id")).toString().trimmed();
        const QString path = entry.value(QStringLiteral("resourcePath")).toString();
        if (!id.isEmpty() && !path.isEmpty())
            index.insert(id, path);
    }
    return index;
}

QString PrintTemplateCatalog::resourcePathForId(const QString &templateId)
{
    // An unknown id looks up an empty path, and resolving an empty path gives an empty result,
    // which templatePreview reports as unknown.
    return resolveResourcePath(templatePathIndex().value(templateId.trimmed()));
}

QVariantMap PrintTemplateCatalog::templatePreview(const QString &templateId)
{
    const QString id = templateId.trimmed();
    // A QPointer whose template was deleted converts to null, as does a missing entry. Both fall
    // through, and the insert below replaces the stale entry.
    if (JsonLabelTemplate *cached = templateCache().value(id))
        return cached->preview();

    const QString path = resourcePathForId(id);
    if (path.isEmpty()) {
        // The error entry echoes the id as given, untrimmed.
        return {{QStringLiteral("templateId"), templateId},
                {QStringLiteral("error"), QStringLiteral("Unknown template id.")}};
    }
    // No parent, so a template made for a preview stays cached for the rest of the process. A
    // later registerAll reuses it as it is.
    auto *created = new JsonLabelTemplate(id, path, nullptr);
    created->load(nullptr); // a failed load stays cached; its preview says why
    templateCache().insert(id, created);
    return created->preview();
}

QStringList PrintTemplateCatalog::templateIds()
{
    QStringList ids;
    for (const auto &entry : orderedIndex())
        ids.append(entry.first);
    return ids;
}

void PrintTemplateCatalog::registerAll(QObject *owner, const TemplateRegistration &registerTemplate)
{
    if (!owner || !registerTemplate)
        return;
    for (const auto &entry : orderedIndex()) {
        const QString &id = entry.first;
        JsonLabelTemplate *printTemplate = templateCache().value(id);
        // A template another live service registered stays with it: taking
        // it over would leave that service's registry pointing at an object
        // this one deletes. This service gets its own; the cache keeps the
        // first until its owner goes.
        const bool ownedElsewhere = printTemplate && printTemplate->parent()
                && printTemplate->parent() != owner;
        // A cached template with no parent, or one already owned by this owner, is reused. Only a
        // missing one is cached, so the cache keeps the first owner's copy while another owner
        // gets a private one.
        if (!printTemplate || ownedElsewhere) {
            auto *created = new JsonLabelTemplate(id, resolveResourcePath(entry.second), owner);
            created->load(nullptr);
            if (!printTemplate)
                templateCache().insert(id, created);
            printTemplate = created;
        }
        registerTemplate(printTemplate);
    }
}

QVariantList PrintTemplateCatalog::availableTemplates()
{
    return scanTemplates();
}
