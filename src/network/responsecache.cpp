#include "network/responsecache.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>

ResponseCache::ResponseCache(const QString &folder)
    : m_folder(folder)
{
}

QString ResponseCache::filePath(const QString &name) const
{
    const QDir folder(m_folder);
    if (!folder.exists())
        QDir().mkpath(folder.absolutePath());
    return folder.absoluteFilePath(name);
}

bool ResponseCache::contains(const QString &name) const
{
    return QFile::exists(filePath(name));
}

QString ResponseCache::read(const QString &name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return decode(file.readAll());
}

bool ResponseCache::write(const QString &name, const QString &text) const
{
    // Replaced in one step, so a task reading the same key never sees half a file.
    QSaveFile file(filePath(name));
    const bool written = file.open(QIODevice::WriteOnly) && file.write(encode(text)) >= 0
            && file.commit();
    if (!written) {
        // The answer still reaches the caller; only the next offline read misses it.
        qWarning().noquote() << "ResponseCache: writing" << file.fileName()
                             << "failed:" << file.errorString();
    }
    return written;
}

QByteArray ResponseCache::encode(const QString &text)
{
    return text.toUtf8().toBase64();
}

QString ResponseCache::decode(const QByteArray &content)
{
    return QString::fromUtf8(QByteArray::fromBase64(content));
}
