#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A benchmark's own home, data, cache, config and runtime folders under dir,
// and LUMIRO_TEST_ROOT for the fixtures, so the catalogue, the log and the
// settings it writes are its alone.
inline void setUpIsolatedFolders(const QTemporaryDir &dir)
{
    for (const char *name : {"home", "data", "cache", "config", "runtime"})
        QDir().mkpath(dir.filePath(QString::fromLatin1(name)));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFile::ReadOwner
                              | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("LUMIRO_TEST_ROOT", dir.path().toUtf8());
}
