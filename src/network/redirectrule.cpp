/*
 * Decides from a finished reply whether a redirect is followed and, if so, what the next request
 * is. nextHop checks the status, the Location header and the hop count, resolves the target
 * against the URL that was sent, and refuses schemes other than HTTP(S) and any downgrade from
 * https to http. It then copies the sent request onto the new URL. Credentials are cleared when
 * sameOrigin sees different origins, and body headers are cleared when the method turns into GET.
 * followManually makes the HTTP layer hand redirect answers back here instead of following them.
 */
#include "network/redirectrule.h"

#include <QNetworkReply>

namespace RedirectRule {

namespace {

// -1 for any other scheme, so a URL of such a scheme with no explicit port compares as port -1.
int defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
}

} // namespace

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    return scheme == b.scheme().toLower()
            && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
            && a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

void followManually(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
}

std::optional<Hop> nextHop(const QNetworkReply &reply, const QNetworkRequest &sent,
                           const QByteArray &verb, int hopsSoFar)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    const QByteArray location = reply.rawHeader("Location");
    // hopsSoFar counts from 0, so with maxHops 50 hops 0 to 49 may be followed and the next
    // redirect answer is returned as final.
    if (location.isEmpty() || hopsSoFar >= maxHops)
        return std::nullopt;
    const QUrl from = sent.url();
    // A relative Location such as "/img/1.png" resolves against the sent URL and keeps its scheme,
    // host and port.
    const QUrl to = from.resolved(QUrl::fromEncoded(location.trimmed(), QUrl::TolerantMode));
    if (!to.isValid() || (to.scheme() != QLatin1String("http") && to.scheme() != QLatin1String("https")))
        return std::nullopt;
    if (from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"))
        return std::nullopt; // never less safe than the request the caller made

    Hop hop;
    hop.request = sent;
    hop.request.setUrl(to);
    if (!sameOrigin(from, to)) {
        for (const QByteArray &header : {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Cookie"),
                                         QByteArrayLiteral("Proxy-Authorization")}) {
            hop.request.setRawHeader(header, QByteArray()); // removes it
        }
        // The known-header form of the cookie is cleared as well as the raw header.
        hop.request.setHeader(QNetworkRequest::CookieHeader, QVariant());
    }
    const bool isHead = verb == "HEAD";
    // A POST answered with 307 or 308 keeps its method and body, a POST answered with 302 becomes
    // GET, and HEAD stays HEAD whatever the status.
    hop.becomesGet = !isHead
            && (status == 303 || ((status == 301 || status == 302) && verb == "POST"));
    if (hop.becomesGet) {
        // With no body sent any more, its type and length headers would describe nothing.
        hop.request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        hop.request.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
    }
    return hop;
}

} // namespace RedirectRule
