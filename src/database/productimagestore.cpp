/*
 * Turns a plain path or file URL into a local file and checks that it is a regular file of at most
 * maximumImageBytes. It then copies the file under a fresh UUID name into images/products in the
 * app-local data folder and hands back the copy's file URL.
 */
#include "database/productimagestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

namespace ProductImageStore {

namespace {

QString sourceFilePath(const QString &text)
{
    // A Windows drive letter parses as a non-file scheme, so only file URLs
    // are converted and everything else is taken as a path.
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid() && url.isLocalFile())
        return url.toLocalFile();
    return text;
}

// Keeps the source's extension in lower case, so "Photo.JPG" becomes "<uuid>.jpg"; a file without
// an extension gets the bare UUID.
QString copyName(const QFileInfo &source)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString suffix = source.suffix().trimmed().toLower();
    return suffix.isEmpty() ? uuid : QStringLiteral("%1.%2").arg(uuid, suffix);
}

} // namespace

DbStatus copyProductImage(const QString &imageSourcePath, QString *storedUrl)
{
    // Cleared first, so every failure below leaves it empty, as does the empty-input success.
    storedUrl->clear();
    const QString trimmed = imageSourcePath.trimmed();
    if (trimmed.isEmpty())
        return DbStatus::success();

    const QFileInfo source(sourceFilePath(trimmed));
    if (!source.exists() || !source.isFile())
        return DbStatus::failure(QStringLiteral("商品图片文件不存在"));
    // The limit is inclusive: a file of exactly 3145728 bytes passes and one byte more fails.
    if (source.size() > maximumImageBytes)
        return DbStatus::failure(QStringLiteral("商品图片大小不能超过 3M"));

    const QDir base(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    if (!base.mkpath(QStringLiteral("images/products")))
        return DbStatus::failure(QStringLiteral("无法创建商品图片目录"));

    const QString target = base.filePath(QStringLiteral("images/products/%1").arg(copyName(source)));
    // A taken name is removed first, because QFile::copy does not overwrite an existing file.
    if (QFile::exists(target) && !QFile::remove(target))
        return DbStatus::failure(QStringLiteral("覆盖商品图片失败"));
    if (!QFile::copy(source.filePath(), target))
        return DbStatus::failure(QStringLiteral("复制商品图片失败"));

    *storedUrl = QUrl::fromLocalFile(target).toString();
    return DbStatus::success();
}

} // namespace ProductImageStore
