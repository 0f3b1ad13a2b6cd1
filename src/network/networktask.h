#pragma once

#include "network/callablerelay.h"
#include "network/networkrequestdata.h"
#include "network/responsecache.h"

#include <QPointer>
#include <QRunnable>

class BindTargetGuard;
class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class Network;
class NetworkCallable;
class NetworkParams;

// What a running request or download works with: the request as go() left
// it, the relay to the callable, the response cache, the shared Network (the
// thread results are relayed to) and the bind guard.
struct NetworkTaskContext
{
    CallableRelay callable;
    NetworkRequestData request;
    ResponseCache cache;
    Network *network = nullptr;
    BindTargetGuard *bindGuard = nullptr; // null when nothing is bound
    QPointer<NetworkParams> requestObject;

    bool bindTargetGone() const;
    // Deletes the request object on its own thread, once (deleteLater).
    void releaseRequestObject() const;
    // Runs the loop until the reply is finished; the bound target's end and
    // the application's quit abort it (aborted is then set). false when the
    // process is shutting down: the reply is then deleted.
    bool awaitReply(QNetworkAccessManager &manager, QEventLoop &loop, QNetworkReply *reply,
                    bool &aborted) const;
};

// The unit of work go() puts on the global thread pool: a download when the
// request has a download target, else a request with attempts and cache.
class NetworkTask : public QRunnable
{
public:
    NetworkTask(NetworkCallable *callable, NetworkParams *requestObject,
                const NetworkRequestData &request, const ResponseCache &cache, Network *network,
                BindTargetGuard *bindGuard);
    ~NetworkTask() override;

    void run() override;

private:
    NetworkTaskContext m_context;
};
