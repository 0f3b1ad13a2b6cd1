#pragma once

#include <QStringList>
#include <QUrl>

// The developer test windows of the module: the documents directly in its
// folder test/ (helper documents live below it, in test/components).
namespace DevWindowCatalog {

// The window names (document base names), sorted.
QStringList names();

// The document of a window, or an empty URL for a name that is not one.
QUrl documentUrl(const QString &name);

} // namespace DevWindowCatalog
