/*
 * Helpers for the network tests, all acting on the Network singleton. makeRequest calls a factory
 * by name through the meta-object system, and runToFinish starts a request on a recorder's
 * callable and waits for its finish. echoOf and echoedHeader read the JSON body delivered by
 * success. resetNetwork clears the cache folder and restores timeout, retry, logging and
 * interceptor between cases. MessageCapture swaps in a handler that appends every message to one
 * mutex-guarded list.
 */
#include "networktestsupport.h"

#include "network/network.h"
#include "network/networkparams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace NetworkTestSupport {

NetworkParams *makeRequest(const QByteArray &factory, const QString &url)
{
    NetworkParams *params = nullptr;
    // The return of invokeMethod is not checked, so an unknown factory name yields nullptr.
    QMetaObject::invokeMethod(Network::sharedInstance(), factory.constData(),
                              Q_RETURN_ARG(NetworkParams *, params), Q_ARG(QString, url));
    return params;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as failure; the result of mkpath is not checked, so a folder that
    // cannot be made shows up as the open failing.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool runToFinish(NetworkParams *params, CallableRecorder &recorder, int timeoutMs)
{
    params->go(recorder.callable());
    return recorder.waitForFinish(timeoutMs);
}

QJsonObject echoOf(const CallableRecorder &recorder)
{
    const QString body = recorder.argumentsOf(QStringLiteral("success")).value(0).toString();
    return QJsonDocument::fromJson(body.toUtf8()).object();
}

QStringList echoedHeader(const QJsonObject &echo, const QString &name)
{
    QStringList values;
    // Headers come as an array of [name, value] pairs, so a repeated header keeps each of its
    // values in order.
    for (const QJsonValue &pair : echo.value(QStringLiteral("headers")).toArray()) {
        if (pair[0].toString().compare(name, Qt::CaseInsensitive) == 0)
            values.append(pair[1].toString());
    }
    return values;
}

void resetNetwork()
{
    Network *network = Network::sharedInstance();
    QDir(network->cacheDir()).removeRecursively();
    network->setTimeout(5000);
    network->setRetry(3);
    network->setOpenLog(false);
    network->setInterceptor(QJSValue());
}

namespace {
QMutex captureMutex;
QStringList captured;
} // namespace

MessageCapture::MessageCapture()
{
    // Clearing under the lock before installing the handler means a new capture never returns
    // lines of an earlier one.
    QMutexLocker lock(&captureMutex);
    captured.clear();
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList MessageCapture::lines() const
{
    QMutexLocker lock(&captureMutex);
    return captured;
}

void MessageCapture::handler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&captureMutex);
    // Messages of every type are kept, without context, and the previous handler is not called.
    captured.append(text);
}

} // namespace NetworkTestSupport
