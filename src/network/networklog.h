#pragma once

#include "networkrequestdata.h"

#include <QNetworkRequest>

// The request and response blocks written to the debug output when a
// request's log switch is on. Credentials in headers are masked.
namespace NetworkLog {

void logRequest(const QNetworkRequest &request, const NetworkRequestData &data);
void logResponse(const QNetworkRequest &request, const NetworkRequestData &data,
                 const QString &result);

// The value as it may appear in the log: "******" for Authorization,
// Proxy-Authorization and Cookie.
QByteArray loggableHeaderValue(const QByteArray &name, const QByteArray &value);

} // namespace NetworkLog
