/*
 * Writes a summary of a request and of its response to qDebug when the effective log switch is on,
 * masking credentials first. Header values pass through loggableHeaderValue, the URL through
 * loggableUrl, and the query and param maps through loggableMap. Secret names are recognised by
 * isSecretName after trimming and lowercasing.
 */
#include "network/networklog.h"

#include "network/networkparams.h"

#include <QDebug>
#include <QUrl>
#include <QUrlQuery>

namespace NetworkLog {

namespace {

// The same mask text stands in for header values, URL passwords and secret values.
const QString mask = QStringLiteral("******");

void line(const QString &text)
{
    // noquote drops the quotes and escapes that qDebug would otherwise add around the text.
    qDebug().noquote() << text;
}

QString headerLine(const QByteArray &name, const QByteArray &value)
{
    return QStringLiteral("<Header> %1=%2")
        .arg(QString::fromUtf8(name), QString::fromUtf8(loggableHeaderValue(name, value)));
}

QString userAgentOf(const QNetworkRequest &request)
{
    return QString::fromUtf8(request.rawHeader("User-Agent"));
}

} // namespace

QByteArray loggableHeaderValue(const QByteArray &name, const QByteArray &value)
{
    static const QByteArray secretHeaders[] = {"authorization", "proxy-authorization", "cookie"};
    // Names are compared in lower case, so "COOKIE" and "Authorization" are both masked.
    const QByteArray lowerName = name.toLower();
    for (const QByteArray &secret : secretHeaders) {
        if (lowerName == secret)
            return mask.toUtf8();
    }
    return value;
}

bool isSecretName(const QString &name)
{
    // Only exact names and suffixes match: "access_token" and " Token " are secret, while
    // "tokenizer" and "mytoken" are not.
    const QString lower = name.trimmed().toLower();
    return lower == QLatin1String("token") || lower.endsWith(QLatin1String("_token"))
            || lower == QLatin1String("password") || lower == QLatin1String("passwd")
            || lower == QLatin1String("secret") || lower.endsWith(QLatin1String("_secret"))
            || lower == QLatin1String("api_key") || lower == QLatin1String("apikey");
}

QString loggableUrl(const QString &text)
{
    QUrl url(text, QUrl::TolerantMode);
    bool masked = false;
    if (!url.password().isEmpty()) {
        url.setPassword(mask);
        masked = true;
    }
    if (url.hasQuery()) {
        QUrlQuery query(url);
        // The items are read fully encoded so they can be written back in the same encoding; only
        // the key is decoded for the check, so "api%5Fkey" is caught as "api_key".
        QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
        for (auto &item : items) {
            if (isSecretName(QUrl::fromPercentEncoding(item.first.toUtf8()))) {
                item.second = mask;
                masked = true;
            }
        }
        query.setQueryItems(items);
        url.setQuery(query);
    }
    // Written as it was given unless something had to be hidden.
    return masked ? url.toString() : text;
}

QVariantMap loggableMap(const QVariantMap &map)
{
    QVariantMap shown = map;
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        if (isSecretName(it.key()))
            it.value() = mask;
    }
    return shown;
}

void logRequest(const QNetworkRequest &request, const NetworkRequestData &data)
{
    if (!data.effectiveOpenLog())
        return;
    line(QStringLiteral("<------ %1 Request Start ------>").arg(userAgentOf(request)));
    line(QStringLiteral("<%1> %2").arg(data.methodName(), loggableUrl(data.url)));
    const QByteArray contentType = request.rawHeader("Content-Type");
    if (!contentType.isEmpty())
        line(headerLine("Content-Type", contentType));
    for (const QByteArray &name : request.rawHeaderList())
        line(headerLine(name, request.rawHeader(name)));
    if (!data.query.isEmpty())
        line(QStringLiteral("<Query> ") + NetworkParams::toJsonText(loggableMap(data.query)));
    if (!data.param.isEmpty())
        line(QStringLiteral("<Param> ") + NetworkParams::toJsonText(loggableMap(data.param)));
    // The file map and the body are written without passing through loggableMap.
    if (!data.file.isEmpty())
        line(QStringLiteral("<File> ") + NetworkParams::toJsonText(data.file));
    if (!data.body.isEmpty())
        line(QStringLiteral("<Body> ") + data.body);
}

void logResponse(const QNetworkRequest &request, const NetworkRequestData &data,
                 const QString &result)
{
    if (!data.effectiveOpenLog())
        return;
    line(QStringLiteral("<------ %1 Request End ------>").arg(userAgentOf(request)));
    line(QStringLiteral("<%1> %2").arg(data.methodName(), loggableUrl(data.url)));
    // The result text is written as received.
    line(QStringLiteral("<Result> ") + result);
}

} // namespace NetworkLog
