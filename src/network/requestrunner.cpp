/*
 * Runs one request task on a pool thread. run() applies the cache mode before anything is sent,
 * then runAttempts() sends up to effectiveRetry() attempts, following each redirect hop by hand.
 * Success, error or cached text is reported through the callable. Every path ends with the request
 * object released and finish() called, except shutdown, where runAttempts returns false and run
 * returns without either.
 */
#include "network/requestrunner.h"

#include "network/bindtargetguard.h"
#include "network/networklog.h"
#include "network/networktask.h"
#include "network/networktype.h"
#include "network/redirectrule.h"
#include "network/requestbuilder.h"
#include "network/requestsender.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString resultText(QNetworkReply *reply, const NetworkRequestData &request)
{
    // A HEAD answer has no body, so its text is the response headers as JSON.
    if (request.method == NetworkMethod::Head)
        return RequestBuilder::responseHeadersJson(reply->rawHeaderPairs());
    // A reply that is no longer open gives empty text instead of a read.
    return reply->isOpen() ? QString::fromUtf8(reply->readAll()) : QString();
}

} // namespace

void RequestRunner::run()
{
    const CallableRelay &callable = m_context.callable;
    const NetworkRequestData &request = m_context.request;
    const ResponseCache &cache = m_context.cache;

    // start() comes before any cached or network result reaches the callable.
    callable.start();
    const QString key = request.cacheKey();
    // The cached text is delivered first and the request still goes out, so the caller can receive
    // both the cached and the fresh answer.
    if (request.cacheMode == NetworkType::FirstCacheThenRequest && cache.contains(key)
        && callable.exists()) {
        callable.cache(cache.read(key));
    }
    // With a cached answer nothing is sent; finish() is called even when the callable no longer
    // exists.
    if (request.cacheMode == NetworkType::IfNoneCacheRequest && cache.contains(key)) {
        if (callable.exists())
            callable.cache(cache.read(key));
        callable.finish();
        m_context.releaseRequestObject();
        return;
    }
    // false only while shutting down, and then neither release nor finish happens.
    if (!runAttempts(key))
        return;
    m_context.releaseRequestObject();
    callable.finish();
}

bool RequestRunner::runAttempts(const QString &cacheKey)
{
    const CallableRelay &callable = m_context.callable;
    const NetworkRequestData &request = m_context.request;
    const ResponseCache &cache = m_context.cache;

    QNetworkAccessManager manager;
    manager.setTransferTimeout(request.effectiveTimeout());
    QEventLoop loop;
    // Every finished reply quits the loop that awaitReply runs.
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);

    // Read once: a default changed from QML during the run must not end the
    // request with neither success nor error.
    const int attempts = request.effectiveRetry();
    bool aborted = false;
    // With 3 attempts, attempts 0, 1 and 2 run, and an abort stops the loop early.
    for (int attempt = 0; !aborted && attempt < attempts; ++attempt) {
        if (m_context.bindTargetGone())
            break; // nothing is sent for a target that is gone
        QNetworkRequest httpRequest = RequestBuilder::buildRequest(request);
        // The copy is made per attempt, so a switch to GET in one attempt's redirects never
        // reaches the next attempt's first hop.
        NetworkRequestData hopData = request; // a redirect may turn it into a GET
        QNetworkReply *reply = nullptr;
        for (int hop = 0;; ++hop) {
            reply = RequestSender::sendRequest(manager, httpRequest, hopData, callable,
                                               attempt == 0 && hop == 0);
            if (!m_context.awaitReply(manager, loop, reply, aborted))
                return false;
            // An aborted reply is never followed; it is treated as the final answer.
            const auto next = aborted ? std::nullopt
                                      : RedirectRule::nextHop(*reply, httpRequest,
                                                              hopData.methodName().toUtf8(), hop);
            if (!next)
                break;
            // The redirect answer is not needed once its next hop is known.
            reply->deleteLater();
            httpRequest = next->request;
            // GET with no body kind makes the sender take its branch that sends no body.
            if (next->becomesGet) {
                hopData.method = NetworkMethod::Get;
                hopData.bodyKind = NetworkBodyKind::None;
            }
        }

        // Read from the last reply of the chain but with the original method, so a POST that
        // became GET still reads the body.
        const QString result = resultText(reply, request);
        const int status = httpStatus(reply);
        // A 2xx status alone is not enough: a body cut short by the time-out
        // or an abort still carries the status that arrived first.
        if (status >= 200 && status <= 299 && reply->error() == QNetworkReply::NoError) {
            if (callable.exists()) {
                // The cache is written only in a mode other than NoCache, and only while a
                // callable exists.
                if (request.cacheMode != NetworkType::NoCache)
                    cache.write(cacheKey, result);
                callable.success(result);
            }
            // Logged with the final hop's request, not the first one.
            NetworkLog::logResponse(httpRequest, request, result);
            reply->deleteLater();
            break;
        }
        // Failures before the last attempt are retried silently, and an aborted run reports
        // nothing; with 3 attempts only a failure in attempt 2 reaches error().
        if (!aborted && attempt == attempts - 1) {
            if (callable.exists()) {
                // The cached answer goes out before the error, so the callable receives both.
                if (request.cacheMode == NetworkType::RequestFailedReadCache
                    && cache.contains(cacheKey)) {
                    callable.cache(cache.read(cacheKey));
                }
                // The status is 0 when no HTTP status arrived, since an absent attribute converts
                // to 0.
                callable.error(status, reply->errorString(), result);
            }
            NetworkLog::logResponse(httpRequest, request, result);
        }
        // Failed attempts also release their reply before the next one.
        reply->deleteLater();
    }
    return true;
}
