/*
 * Keeps the user interface's settings in one QSettings file in the JSON settings format, at user
 * scope under the organisation and application names. Every access to that QSettings happens under
 * m_mutex. Each change is synced to disk before the lock is dropped, and valueChanged is emitted
 * only after that. The constructor opens the file through openNativeSettings, so the file is made
 * owner-only before the store writes to it. JSON import and export go through SettingsExport.
 */
#include "app/settingsstore.h"

#include "app/jsonsettingsformat.h"
#include "app/settingsexport.h"
#include "app/sharedinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QMutexLocker>
#include <QSettings>

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file will hold the data-service account: it must never be readable by
// others, not even between its creation and the first write. QSaveFile keeps
// the permissions of the file it replaces, so creating it empty first is enough.
void restrictToOwner(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The directory is made first. NewOnly with ownerOnly then creates the file with
        // owner-only permissions in one step.
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
        return;
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
    // An existing file with any group or other bit set is narrowed to owner read and write.
    if (file.permissions() & others)
        file.setPermissions(ownerOnly);
}

// QML hands arrays and objects over as QJSValue, which no settings file can
// hold; store what they stand for.
QVariant plainValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace

SettingsStore::SettingsStore(QObject *parent)
    : QObject(parent), m_settings(openNativeSettings(this))
{
}

SettingsStore::~SettingsStore()
{
    QMutexLocker lock(&m_mutex);
    // Flushes any pending change before the store goes away.
    m_settings->sync();
}

SettingsStore *SettingsStore::sharedInstance()
{
    return sharedInstanceOf<SettingsStore>();
}

SettingsStore *SettingsStore::create(QQmlEngine *, QJSEngine *)
{
    return asQmlSingleton(sharedInstance());
}

QSettings *SettingsStore::openNativeSettings(QObject *parent)
{
    auto *settings = new QSettings(JsonSettingsFormat::format(), QSettings::UserScope,
                                   QCoreApplication::organizationName(),
                                   QCoreApplication::applicationName(), parent);
    restrictToOwner(settings->fileName());
    return settings;
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    const QVariant stored = plainValue(value);
    {
        QMutexLocker lock(&m_mutex);
        m_settings->setValue(key, stored);
        m_settings->sync();
    }
    emit valueChanged(key, stored);
}

QVariant SettingsStore::value(const QString &key, const QVariant &def) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key, def);
}

bool SettingsStore::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void SettingsStore::remove(const QString &key)
{
    {
        QMutexLocker lock(&m_mutex);
        m_settings->remove(key);
        m_settings->sync();
    }
    // An invalid QVariant tells listeners the key is gone.
    emit valueChanged(key, QVariant());
}

void SettingsStore::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_settings->clear();
        m_settings->sync();
    }
    // An empty key with an invalid value stands for all keys at once.
    emit valueChanged(QString(), QVariant());
}

bool SettingsStore::saveToJson(const QString &filePath)
{
    // The lock is held across the file write, so no change can land between reading the keys and
    // writing them out.
    QMutexLocker lock(&m_mutex);
    QVariantMap all;
    for (const QString &key : m_settings->allKeys())
        all.insert(key, m_settings->value(key));
    return SettingsExport::writeFile(filePath, all);
}

bool SettingsStore::loadFromJson(const QString &filePath, bool merge)
{
    QVariantMap imported;
    // A file that cannot be read or parsed leaves the store unchanged.
    if (!SettingsExport::readFile(filePath, &imported))
        return false;

    SettingsChangeList changes;
    changes.reserve(imported.size());
    {
        QMutexLocker lock(&m_mutex);
        // Without merge, keys missing from the file are removed by the clear and get no
        // valueChanged of their own.
        if (!merge)
            m_settings->clear();
        for (auto it = imported.cbegin(); it != imported.cend(); ++it) {
            m_settings->setValue(it.key(), it.value());
            changes.append({it.key(), it.value()});
        }
        m_settings->sync();
    }
    // Signals go out after the lock is released, one per imported key, in the map's key order.
    for (const auto &[key, value] : changes)
        emit valueChanged(key, value);
    return true;
}
