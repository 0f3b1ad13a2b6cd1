/*
 * Finds the developer windows by listing the .qml files directly in one resource folder, and turns
 * a listed name back into a loadable qrc URL.
 */
#include "app/devwindowcatalog.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString folder = QStringLiteral(":/qt/qml/Tarvos/test");

} // namespace

namespace DevWindowCatalog {

QStringList names()
{
    QStringList result;
    const QFileInfoList documents = QDir(folder).entryInfoList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
    for (const QFileInfo &document : documents)
        result.append(document.completeBaseName());
    return result;
}

QUrl documentUrl(const QString &name)
{
    if (!names().contains(name))
        return {};
    // For the name Foo this gives qrc:/qt/qml/Tarvos/test/Foo.qml; the folder's leading colon
    // completes the scheme.
    return QUrl(QStringLiteral("qrc") + folder + QLatin1Char('/') + name + QStringLiteral(".qml"));
}

} // namespace DevWindowCatalog
