#pragma once

#include "network/callablerelay.h"
#include "network/networkrequestdata.h"

#include <QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;

// Sends one attempt of a request: the method's verb with the body its body
// kind makes (form, URL-encoded form, JSON object or array, raw text).
namespace RequestSender {

QNetworkReply *sendRequest(QNetworkAccessManager &manager, QNetworkRequest &request,
                           const NetworkRequestData &data, const CallableRelay &callable,
                           bool firstAttempt);

// "k1=v1&k2=v2" in key order, written as given (no percent-encoding).
QByteArray urlEncodedForm(const QVariantMap &param);
// [{"k1":v1},{"k2":v2}] in key order.
QByteArray jsonArrayBody(const QVariantMap &param);

} // namespace RequestSender
