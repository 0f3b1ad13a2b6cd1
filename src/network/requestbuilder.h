#pragma once

#include "network/networkrequestdata.h"

#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

// The parts of an outgoing request that requests and downloads share.
namespace RequestBuilder {

// "Mozilla/5.0 <application name>/<application version>".
QString defaultUserAgent();

// Appends the query map, in key order, to the query the URL already has.
void applyQuery(QUrl &url, const QVariantMap &query);

// Sets the default User-Agent, then every header map entry as a raw header
// (an entry replaces a header of the same name, User-Agent included).
void applyHeaders(QNetworkRequest &request, const QVariantMap &header);

// URL (tolerant parsing) with the query items, HTTP/1 only, headers applied.
QNetworkRequest buildRequest(const NetworkRequestData &data);

// Compact JSON object of the response headers, members sorted by name.
QString responseHeadersJson(const QList<QPair<QByteArray, QByteArray>> &headers);

} // namespace RequestBuilder
