#pragma once

#include "network/networkrequestdata.h"

#include <QNetworkRequest>

// The request and response blocks written to the debug output when a
// request's log switch is on. Credentials are masked: in headers, in a URL's
// user info and in query items and parameters named like secrets.
namespace NetworkLog {

void logRequest(const QNetworkRequest &request, const NetworkRequestData &data);
void logResponse(const QNetworkRequest &request, const NetworkRequestData &data,
                 const QString &result);

// The value as it may appear in the log: "******" for Authorization,
// Proxy-Authorization and Cookie.
QByteArray loggableHeaderValue(const QByteArray &name, const QByteArray &value);

// A query item or parameter name that carries a secret: "token" or a name
// ending in "_token", "password", "passwd", "secret" or one ending in
// "_secret", "api_key" or "apikey" (case does not matter).
bool isSecretName(const QString &name);

// The URL text with the user info's password and secret query values masked;
// the text unchanged when it holds none.
QString loggableUrl(const QString &url);

// The map with the values of secret names masked.
QVariantMap loggableMap(const QVariantMap &map);

} // namespace NetworkLog
