/*
 * Holds the process-wide request defaults, hands out request builders and tracks reachability for
 * QML. sharedInstance() builds one Network lazily and moves it to the application's thread, and
 * create() gives that same object to every QML engine. Each default is read and written through
 * readDefault/storeDefault under m_mutex, so pool tasks calling the getters never see a
 * half-written value. A setter emits its change signal only when storeDefault reports a new value.
 * The online flag follows QNetworkInformation's reachability signal once the constructor has
 * loaded a backend, and every request factory funnels into makeRequest.
 */
#include "network/network.h"

#include "app/sharedinstance.h"

#include "network/networkparams.h"
#include "network/networkrequestdata.h"
#include "network/networktype.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

// The generated module registration names the namespace but not its enum, so
// the enum joins the type system by name as soon as the module is linked in.
void registerCacheModeType()
{
    // Registering under the qualified text lets the metatype system find CacheMode by that name.
    qRegisterMetaType<NetworkType::CacheMode>("NetworkType::CacheMode");
}
// The registration runs during static initialisation, before any engine or request exists.
Q_CONSTRUCTOR_FUNCTION(registerCacheModeType)

} // namespace

Network::Network(QObject *parent)
    : QObject(parent)
{
    // The default folder is a "network" subfolder of the platform cache location; setCacheDir can
    // replace it later.
    m_cacheDir = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                     .filePath(QStringLiteral("network"));

    // If no backend offering reachability loads, instance() is null and m_online keeps its initial
    // true.
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (QNetworkInformation *information = QNetworkInformation::instance()) {
        // Seeding m_online before connecting makes the property correct before the first change
        // arrives.
        updateReachability(information->reachability());
        connect(information, &QNetworkInformation::reachabilityChanged, this,
                &Network::updateReachability);
    }
}

Network *Network::sharedInstance()
{
    // A function-local static is initialised exactly once, even when two threads make the first
    // call together; the object has no parent and is never deleted.
    static Network *const instance = [] {
        auto *network = new Network(nullptr);
        // Results are relayed through this object, so it must live where QML does.
        if (QCoreApplication *app = QCoreApplication::instance())
            network->moveToThread(app->thread());
        return network;
    }();
    return instance;
}

Network *Network::create(QQmlEngine *, QJSEngine *)
{
    // Pool tasks keep using the instance after an engine is gone.
    return asQmlSingleton(sharedInstance());
}

template<typename T>
T Network::readDefault(const T &field) const
{
    // The copy is taken under the lock, so a QString default cannot be read while another thread
    // assigns it.
    QMutexLocker lock(&m_mutex);
    return field;
}

template<typename T>
bool Network::storeDefault(T &field, const T &value)
{
    QMutexLocker lock(&m_mutex);
    // An equal value reports false so the setter stays silent; for example, setRetry(3) on the
    // default of 3 emits nothing.
    if (field == value)
        return false;
    field = value;
    return true;
}

int Network::timeout() const
{
    return readDefault(m_timeout);
}

void Network::setTimeout(int timeout)
{
    // The locker is released when storeDefault returns, so the signal is emitted outside the lock
    // and a slot that reads timeout() cannot block on the non-recursive mutex.
    if (storeDefault(m_timeout, timeout))
        emit timeoutChanged();
}

int Network::retry() const
{
    return readDefault(m_retry);
}

void Network::setRetry(int retry)
{
    if (storeDefault(m_retry, retry))
        emit retryChanged();
}

QString Network::cacheDir() const
{
    return readDefault(m_cacheDir);
}

void Network::setCacheDir(const QString &cacheDir)
{
    if (storeDefault(m_cacheDir, cacheDir))
        emit cacheDirChanged();
}

bool Network::openLog() const
{
    return readDefault(m_openLog);
}

void Network::setOpenLog(bool openLog)
{
    if (storeDefault(m_openLog, openLog))
        emit openLogChanged();
}

bool Network::online() const
{
    // m_online takes no lock; it is written only in updateReachability.
    return m_online;
}

bool Network::isReachable(QNetworkInformation::Reachability reachability)
{
    // Local, Site and Online all count as reachable, while Unknown and Disconnected do not.
    return reachability > QNetworkInformation::Reachability::Disconnected;
}

void Network::updateReachability(QNetworkInformation::Reachability reachability)
{
    const bool online = isReachable(reachability);
    // Only a real change emits onlineChanged.
    if (online == m_online)
        return;
    m_online = online;
    emit onlineChanged();
}

NetworkParams *Network::makeRequest(const QString &url, int bodyKind, int method)
{
    // The builder is parented to this Network, so it lives until the task deletes it or the
    // Network is destroyed.
    return new NetworkParams(url, bodyKind, method, this);
}

using namespace NetworkMethod;
using namespace NetworkBodyKind;

NetworkParams *Network::get(const QString &url) { return makeRequest(url, None, Get); }
NetworkParams *Network::head(const QString &url) { return makeRequest(url, None, Head); }
NetworkParams *Network::postBody(const QString &url) { return makeRequest(url, Body, Post); }
NetworkParams *Network::putBody(const QString &url) { return makeRequest(url, Body, Put); }
NetworkParams *Network::patchBody(const QString &url) { return makeRequest(url, Body, Patch); }
NetworkParams *Network::deleteBody(const QString &url) { return makeRequest(url, Body, Delete); }
NetworkParams *Network::postForm(const QString &url) { return makeRequest(url, Form, Post); }
NetworkParams *Network::putForm(const QString &url) { return makeRequest(url, Form, Put); }
NetworkParams *Network::patchForm(const QString &url) { return makeRequest(url, Form, Patch); }
NetworkParams *Network::deleteForm(const QString &url) { return makeRequest(url, Form, Delete); }
NetworkParams *Network::postJson(const QString &url) { return makeRequest(url, Json, Post); }
NetworkParams *Network::putJson(const QString &url) { return makeRequest(url, Json, Put); }
NetworkParams *Network::patchJson(const QString &url) { return makeRequest(url, Json, Patch); }
NetworkParams *Network::deleteJson(const QString &url) { return makeRequest(url, Json, Delete); }
NetworkParams *Network::postJsonArray(const QString &url) { return makeRequest(url, JsonArray, Post); }
NetworkParams *Network::putJsonArray(const QString &url) { return makeRequest(url, JsonArray, Put); }
NetworkParams *Network::patchJsonArray(const QString &url) { return makeRequest(url, JsonArray, Patch); }
NetworkParams *Network::deleteJsonArray(const QString &url) { return makeRequest(url, JsonArray, Delete); }

void Network::setInterceptor(const QJSValue &interceptor)
{
    // The value is stored without the lock, so both the write and the read through interceptor()
    // stay on the GUI thread.
    m_interceptor = interceptor;
}

ResponseCache Network::responseCache() const
{
    // Each call builds a new ResponseCache from the folder read under the lock at that moment, so
    // a later setCacheDir does not change a cache already handed out.
    return ResponseCache(cacheDir());
}
