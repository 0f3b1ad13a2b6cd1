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

// A value from QML as a mode; a number that is no mode means no cache, so it
// never writes cache files that no mode reads.
inline CacheMode cacheModeFrom(int value)
{
    switch (value) {
    case RequestFailedReadCache:
    case IfNoneCacheRequest:
    case FirstCacheThenRequest:
        return CacheMode(value);
    default:
        return NoCache;
    }
}

} // namespace NetworkType
