#pragma once

#include <QPointer>

// The one process-wide instance of a singleton service, made on first use with
// no parent. The QML engine owns what a singleton factory hands it and deletes
// it with itself; a caller after that gets a new instance instead of a
// dangling pointer. Main thread only, like the engine.
template<typename Service>
Service *sharedInstanceOf()
{
    static QPointer<Service> instance;
    if (!instance)
        instance = new Service(nullptr);
    return instance;
}
