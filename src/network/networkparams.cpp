/*
 * Builds one QML request: each add or set call records into m_data and returns this, so calls can
 * be chained. go() runs at most once; it marks the object started, lets the interceptor adjust it,
 * and then hands a copy of the data, the download target, the current response cache and an
 * optional bind guard to a NetworkTask on the global pool. Values coming from script are flattened
 * by toPlainVariant before they are stored, so the copy holds only lists, maps and plain values.
 * toJsonObject and toJsonText serve the logger and the cache key.
 */
#include "network/networkparams.h"

#include "network/bindtargetguard.h"
#include "network/downloadparam.h"
#include "network/network.h"
#include "network/networkcallable.h"
#include "network/networktask.h"

#include <QJSEngine>
#include <QJSValue>
#include <QJsonDocument>
#include <QThreadPool>

NetworkParams::NetworkParams(QObject *parent)
    : NetworkParams(QString(), NetworkBodyKind::Body, NetworkMethod::Get, parent)
{
}

NetworkParams::NetworkParams(const QString &url, int bodyKind, int method, QObject *parent)
    : QObject(parent)
{
    m_data.url = url;
    m_data.bodyKind = bodyKind;
    m_data.method = method;
}

NetworkParams *NetworkParams::addQuery(const QString &key, const QVariant &val)
{
    // insert replaces an earlier value under the same key, so the last call wins.
    m_data.query.insert(key, toPlainVariant(val));
    return this;
}

NetworkParams *NetworkParams::addHeader(const QString &key, const QVariant &val)
{
    m_data.header.insert(key, toPlainVariant(val));
    return this;
}

NetworkParams *NetworkParams::add(const QString &key, const QVariant &val)
{
    m_data.param.insert(key, toPlainVariant(val));
    return this;
}

NetworkParams *NetworkParams::addFile(const QString &key, const QVariant &val)
{
    m_data.file.insert(key, toPlainVariant(val));
    return this;
}

NetworkParams *NetworkParams::setBody(const QString &val)
{
    m_data.body = val;
    return this;
}

NetworkParams *NetworkParams::setTimeout(int val)
{
    m_data.timeout = val;
    return this;
}

NetworkParams *NetworkParams::setRetry(int val)
{
    m_data.retry = val;
    return this;
}

NetworkParams *NetworkParams::setVerifyTls(bool val)
{
    m_data.verifyTls = val;
    return this;
}

NetworkParams *NetworkParams::setCacheMode(int val)
{
    m_data.cacheMode = NetworkType::cacheModeFrom(val);
    return this;
}

NetworkParams *NetworkParams::toDownload(const QString &destPath, bool append)
{
    m_download = new DownloadParam(destPath, append, this);
    return this;
}

NetworkParams *NetworkParams::toDownload(const QString &destPath)
{
    return toDownload(destPath, false);
}

NetworkParams *NetworkParams::bind(QObject *target)
{
    m_bindTarget = target;
    // m_bound records that a target was given, apart from whether the QPointer still holds it, so
    // a target destroyed before go() still gets a guard.
    m_bound = target != nullptr;
    return this;
}

NetworkParams *NetworkParams::openLog(const QVariant &val)
{
    m_data.openLog = val;
    return this;
}

NetworkRequestData NetworkParams::data() const
{
    NetworkRequestData data = m_data;
    if (m_download)
        data.download = NetworkRequestData::Download{m_download->destPath, m_download->append};
    return data;
}

void NetworkParams::go(NetworkCallable *result)
{
    if (m_started) {
        // The first task deletes this object when it ends; a second one would
        // outlive it.
        qWarning("NetworkParams: go() on a request that already runs is ignored");
        return;
    }
    // The flag is set before the interceptor runs, so a go() called from inside the interceptor is
    // refused.
    m_started = true;
    // The interceptor runs before data() is copied, so anything it changes through builder calls
    // goes into the request.
    callInterceptor(result);

    // A bound target that is already gone triggers the guard at once, so the
    // task sends nothing.
    BindTargetGuard *guard = m_bound ? new BindTargetGuard(m_bindTarget) : nullptr;
    Network *network = Network::sharedInstance();
    // The pool takes the runnable and, with its default auto-delete, destroys it after run().
    QThreadPool::globalInstance()->start(
        new NetworkTask(result, this, data(), network->responseCache(), network, guard));
}

void NetworkParams::callInterceptor(NetworkCallable *result)
{
    QJSValue interceptor = Network::sharedInstance()->interceptor();
    if (!interceptor.isCallable())
        return;
    // The callable's engine is preferred, then this object's; with neither, the interceptor is
    // skipped.
    QJSEngine *engine = result ? qjsEngine(result) : nullptr;
    if (!engine)
        engine = qjsEngine(this);
    if (!engine)
        return;
    // The task, not the script engine's collector, decides when this object dies.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    interceptor.call({engine->newQObject(this)}); // a thrown exception is ignored
}

QVariant NetworkParams::toPlainVariant(const QVariant &value)
{
    // The conversion recurses through lists and maps; for example, a QStringList ["a","b"] becomes
    // a QVariantList of two strings, so JSON conversion always sees the same shape.
    switch (value.typeId()) {
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &element : list)
            element = toPlainVariant(element);
        return list;
    }
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &text : value.toStringList())
            list.append(text);
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant &member : map)
            member = toPlainVariant(member);
        return map;
    }
    default:
        break;
    }
    // A script array or object wrapped as QJSValue is converted, and the result goes through the
    // same flattening again.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return toPlainVariant(value.value<QJSValue>().toVariant());
    return value;
}

QJsonObject NetworkParams::toJsonObject(const QVariantMap &map)
{
    QVariantMap plain;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        plain.insert(it.key(), toPlainVariant(it.value()));
    // Flattening first lets fromVariantMap see only types it can turn into JSON.
    return QJsonObject::fromVariantMap(plain);
}

QString NetworkParams::toJsonText(const QVariantMap &map)
{
    // The compact form has no whitespace, so the same map always yields the same text.
    return QString::fromUtf8(QJsonDocument(toJsonObject(map)).toJson(QJsonDocument::Compact));
}
