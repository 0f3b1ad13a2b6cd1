#pragma once

#include <QString>

#include "database/dbstatus.h"

// Copies product images into "images/products" under the application's local
// data folder, each under a fresh UUID name, so that a product keeps its
// picture when the original file moves or goes away.
namespace ProductImageStore {

inline constexpr qint64 maximumImageBytes = 3 * 1024 * 1024;

// An empty source means "no image" and succeeds with an empty URL. The source
// may be a plain path or a file URL; storedUrl receives the copy's file URL.
DbStatus copyProductImage(const QString &imageSourcePath, QString *storedUrl);

} // namespace ProductImageStore
