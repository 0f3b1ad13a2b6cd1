#include "networktask.h"

#include "bindtargetguard.h"
#include "downloadrunner.h"
#include "network.h"
#include "networkparams.h"
#include "requestrunner.h"

#include <QMetaObject>

bool NetworkTaskContext::bindTargetGone() const
{
    return bindGuard && bindGuard->isTriggered();
}

void NetworkTaskContext::releaseRequestObject() const
{
    QMetaObject::invokeMethod(
        network,
        [object = requestObject] {
            if (object)
                object->deleteLater();
        },
        Qt::QueuedConnection);
}

NetworkTask::NetworkTask(NetworkCallable *callable, NetworkParams *requestObject,
                         const NetworkRequestData &request, Network *network,
                         BindTargetGuard *bindGuard)
    : m_context{CallableRelay(callable, network), request, network, bindGuard, requestObject}
{
}

NetworkTask::~NetworkTask()
{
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
