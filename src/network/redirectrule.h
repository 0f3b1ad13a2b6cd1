#pragma once

#include <QNetworkRequest>

#include <optional>

class QNetworkReply;

// Redirects are followed by the request and download tasks themselves, not by
// the HTTP layer, so that credentials never follow a redirect to another
// origin: Authorization, Cookie and Proxy-Authorization are dropped when the
// next hop's scheme, host or port differs (an image URL that redirects to a
// content host must not hand the catalogue's token over).
namespace RedirectRule {

// As many hops as the HTTP layer allows by default.
inline constexpr int maxHops = 50;

struct Hop
{
    QNetworkRequest request;
    // GET (or HEAD) after a 303, and after a 301 or 302 answering a POST; the
    // body is then no longer sent.
    bool becomesGet = false;
};

// The next request when the answer is a redirect to follow (301, 302, 303,
// 307 or 308 with a Location, within maxHops, never from https to http);
// nothing otherwise, and the answer is then the final one.
std::optional<Hop> nextHop(const QNetworkReply &reply, const QNetworkRequest &sent,
                           const QByteArray &verb, int hopsSoFar);

bool sameOrigin(const QUrl &a, const QUrl &b);

// Sets the manual redirect policy on a request these tasks send.
void followManually(QNetworkRequest &request);

} // namespace RedirectRule
