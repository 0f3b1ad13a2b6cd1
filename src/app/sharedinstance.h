#pragma once

#include <QJSEngine>

// The one process-wide instance of a singleton service: made on first use
// with no parent (under the static-initialisation guard) and kept for the
// whole run.
template<typename Service>
Service *sharedInstanceOf()
{
    static Service *const instance = new Service(nullptr);
    return instance;
}

// What a QML singleton factory hands out: the shared instance, which the
// engine must not delete with itself, since native code and later engines
// keep using it.
template<typename Service>
Service *qmlSingletonOf()
{
    Service *instance = sharedInstanceOf<Service>();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
