#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Cache modes of a request, read from QML as NetworkType.NoCache and so on.
namespace NetworkType {
Q_NAMESPACE
QML_ELEMENT

enum CacheMode {
    NoCache = 0,
    RequestFailedReadCache = 1,
    IfNoneCacheRequest = 2,
    FirstCacheThenRequest = 4, // 3 is deliberately unused
};
Q_ENUM_NS(CacheMode)

} // namespace NetworkType
