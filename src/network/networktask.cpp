/*
 * Runs one request on a pool thread and links it to the objects that live on the GUI thread. The
 * constructor packs the relay, the request copy, the cache, the Network, the bind guard and the
 * builder into one context. run() hands that context to the download runner or to the plain
 * request runner. awaitReply runs a local event loop around the reply and aborts it when the bind
 * target dies or the application quits. releaseRequestObject queues the builder's deletion on the
 * Network's thread.
 */
#include "network/networktask.h"

#include "network/bindtargetguard.h"
#include "network/downloadrunner.h"
#include "network/network.h"
#include "network/networkparams.h"
#include "network/requestrunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

bool NetworkTaskContext::bindTargetGone() const
{
    // Without a guard nothing was bound, so the target never counts as gone.
    return bindGuard && bindGuard->isTriggered();
}

bool NetworkTaskContext::awaitReply(QNetworkAccessManager &manager, QEventLoop &loop,
                                    QNetworkReply *reply, bool &aborted) const
{
    if (!request.verifyTls)
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        // With no application there is no quit signal to watch, so the reply is deleted and the
        // caller gets false.
        delete reply;
        return false;
    }
    // The flag tells the caller that the end came from a cancel rather than from the network.
    const auto abort = [&aborted, reply] {
        aborted = true;
        reply->abort();
    };
    QMetaObject::Connection bindConnection;
    if (bindGuard)
        bindConnection = QObject::connect(bindGuard, &BindTargetGuard::triggered, &manager, abort);
    const QMetaObject::Connection quitConnection =
        QObject::connect(app, &QCoreApplication::aboutToQuit, &manager, abort);
    if (bindTargetGone())
        abort(); // destroyed before the connection above existed
    if (!reply->isFinished())
        loop.exec();
    // Both connections go before returning, because the lambda holds a reference to the caller's
    // aborted flag and must not fire once this wait is over.
    QObject::disconnect(bindConnection);
    QObject::disconnect(quitConnection);
    return true;
}

void NetworkTaskContext::releaseRequestObject() const
{
    // The deletion is queued on the Network's thread, where the builder lives, so deleteLater is
    // called from its own thread.
    QMetaObject::invokeMethod(
        network,
        [object = requestObject] {
            if (object)
                object->deleteLater();
        },
        Qt::QueuedConnection);
}

NetworkTask::NetworkTask(NetworkCallable *callable, NetworkParams *requestObject,
                         const NetworkRequestData &request, const ResponseCache &cache,
                         Network *network, BindTargetGuard *bindGuard)
    : m_context{CallableRelay(callable, network), request, cache, network, bindGuard, requestObject}
{
}

NetworkTask::~NetworkTask()
{
    // deleteLater lets the guard be destroyed by its own thread's event loop rather than by the
    // pool thread.
    if (m_context.bindGuard)
        m_context.bindGuard->deleteLater();
}

void NetworkTask::run()
{
    if (m_context.request.download)
        DownloadRunner(m_context).run();
    else
        RequestRunner(m_context).run();
}
