/*
 * Sends one attempt of a request and returns its reply. The body kind picks the body and
 * Content-Type; every kind goes out with the method's own verb, except HEAD, which uses the
 * dedicated call. A form that carries files becomes a multipart body that the reply owns, and only
 * that kind reports upload progress to the callable. The request is changed in place, so the
 * Content-Type set here also shows in the first-attempt log.
 */
#include "network/requestsender.h"

#include "network/networklog.h"
#include "network/networkparams.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace RequestSender {

namespace {

// The content type shared by JSON object and JSON array bodies.
const QByteArray jsonContentType = QByteArrayLiteral("application/json;charset=utf-8");

// Each param entry becomes a text part, and each file entry, whose value is a path, becomes a part
// named after its file name. Files are opened here and parented to the multipart, so they are
// freed with it.
QHttpMultiPart *multipartForm(const NetworkRequestData &data)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto it = data.param.cbegin(); it != data.param.cend(); ++it) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        part.setBody(it.value().toByteArray());
        multipart->append(part);
    }
    for (auto it = data.file.cbegin(); it != data.file.cend(); ++it) {
        auto *file = new QFile(it.value().toString(), multipart);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file; // an unreadable file is left out of the form
            continue;
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(it.key(), QFileInfo(file->fileName()).fileName()));
        part.setBodyDevice(file);
        multipart->append(part);
    }
    return multipart;
}

} // namespace

// For example, {b: 2, a: "x"} gives "a=x&b=2", with each value passed through QVariant::toString.
QByteArray urlEncodedForm(const QVariantMap &param)
{
    QStringList pairs;
    for (auto it = param.cbegin(); it != param.cend(); ++it)
        pairs.append(it.key() + QLatin1Char('=') + it.value().toString());
    return pairs.join(QLatin1Char('&')).toUtf8();
}

QByteArray jsonArrayBody(const QVariantMap &param)
{
    QJsonArray array;
    // Each member of the converted object becomes its own one-member object; {a: 1, b: 2} gives
    // [{"a":1},{"b":2}].
    const QJsonObject all = NetworkParams::toJsonObject(param);
    for (auto it = all.constBegin(); it != all.constEnd(); ++it)
        array.append(QJsonObject{{it.key(), it.value()}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QNetworkReply *sendRequest(QNetworkAccessManager &manager, QNetworkRequest &request,
                           const NetworkRequestData &data, const CallableRelay &callable,
                           bool firstAttempt)
{
    const QByteArray verb = data.methodName().toUtf8();
    QNetworkReply *reply = nullptr;
    switch (data.bodyKind) {
    case NetworkBodyKind::Form:
        // A form with files goes out as multipart; without files it is URL-encoded.
        if (!data.file.isEmpty()) {
            QHttpMultiPart *multipart = multipartForm(data);
            reply = manager.sendCustomRequest(request, verb, multipart);
            // Parented to the reply, the multipart and its files live until the reply is deleted.
            multipart->setParent(reply);
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                             [callable](qint64 sent, qint64 total) {
                                 // Reports with nothing sent or an unknown total are skipped.
                                 if (sent != 0 && total != 0)
                                     callable.uploadProgress(sent, total);
                             });
            break;
        }
        // Unlike the raw body case below, this replaces any Content-Type from the header map.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = manager.sendCustomRequest(request, verb, urlEncodedForm(data.param));
        break;
    case NetworkBodyKind::Json:
        request.setHeader(QNetworkRequest::ContentTypeHeader, jsonContentType);
        reply = manager.sendCustomRequest(
            request, verb,
            QJsonDocument(NetworkParams::toJsonObject(data.param)).toJson(QJsonDocument::Compact));
        break;
    case NetworkBodyKind::JsonArray:
        request.setHeader(QNetworkRequest::ContentTypeHeader, jsonContentType);
        reply = manager.sendCustomRequest(request, verb, jsonArrayBody(data.param));
        break;
    case NetworkBodyKind::Body:
        // A Content-Type given in the header map is kept; text/plain is used only when there is
        // none.
        if (!request.hasRawHeader("Content-Type"))
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("text/plain;charset=utf-8"));
        reply = manager.sendCustomRequest(request, verb, data.body.toUtf8());
        break;
    // Body kinds that carry no body send the verb alone.
    default:
        // A HEAD answer has no body to wait for; the dedicated call tells the
        // HTTP layer so.
        reply = data.method == NetworkMethod::Head ? manager.head(request)
                                                   : manager.sendCustomRequest(request, verb);
        break;
    }
    // Logged after the body's Content-Type was set on the request, so the log shows it.
    if (firstAttempt)
        NetworkLog::logRequest(request, data);
    return reply;
}

} // namespace RequestSender
