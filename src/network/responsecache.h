#pragma once

#include <QByteArray>
#include <QString>

// The response cache: one file per cache key in a folder, holding Base64 of
// the answer's UTF-8 text. A value made for one folder; tasks on pool
// threads each carry their own, so none reaches back into Network.
class ResponseCache
{
public:
    explicit ResponseCache(const QString &folder);

    // The file of a key; the folder is made when missing.
    QString filePath(const QString &name) const;
    bool contains(const QString &name) const;
    // Empty for a key with no file.
    QString read(const QString &name) const;
    // Replaces the key's file in one step. A write that fails is logged and
    // leaves the earlier file as it was; false then.
    bool write(const QString &name, const QString &text) const;

    // The form of every file in the cache folder: Base64 of the UTF-8 text.
    static QByteArray encode(const QString &text);
    static QString decode(const QByteArray &content);

private:
    QString m_folder;
};
