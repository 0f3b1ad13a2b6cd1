#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <utility>

class QJSEngine;
class QQmlEngine;
class QSettings;

using SettingsChangeList = QList<std::pair<QString, QVariant>>;

// The persistent key/value store of the user interface. Every change is
// written through to the settings file at once and announced by valueChanged,
// always after the lock is released so that handlers may call back in.
class SettingsStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default argument: Qt 6.4 builds a default-constructible QML
    // singleton itself instead of asking create() for the shared instance.
    explicit SettingsStore(QObject *parent);
    ~SettingsStore() override;

    static SettingsStore *sharedInstance();
    static SettingsStore *create(QQmlEngine *, QJSEngine *);

    // A QSettings on the same file as the store, for native code that keeps
    // keys of its own there (the print service). The file is created readable
    // by its owner only before anything is written to it.
    static QSettings *openNativeSettings(QObject *parent = nullptr);

    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE QVariant value(const QString &key, const QVariant &def = QVariant()) const;
    Q_INVOKABLE bool contains(const QString &key) const;
    Q_INVOKABLE void remove(const QString &key);
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool saveToJson(const QString &filePath);
    Q_INVOKABLE bool loadFromJson(const QString &filePath, bool merge = true);

signals:
    void valueChanged(const QString &key, const QVariant &value);

private:
    QSettings *m_settings;
    mutable QMutex m_mutex;
};
