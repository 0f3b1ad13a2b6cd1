/*
 * Assembles the request parts shared by requests and downloads. buildRequest parses the URL,
 * appends the query map, switches off HTTP/2, hands redirects to the tasks and sets the headers.
 * responseHeadersJson gives the text a HEAD request answers with.
 */
#include "network/requestbuilder.h"

#include "network/redirectrule.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace RequestBuilder {

QString defaultUserAgent()
{
    return QStringLiteral("Mozilla/5.0 %1/%2")
        .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
}

// For example, "x?a=1" with the map {b: 2} becomes "x?a=1&b=2"; each value goes through
// QVariant::toString.
void applyQuery(QUrl &url, const QVariantMap &query)
{
    if (query.isEmpty())
        return;
    QUrlQuery added;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        added.addQueryItem(it.key(), it.value().toString());
    // The query the URL text already carries is kept exactly as written.
    QString text = url.query(QUrl::FullyEncoded);
    if (!text.isEmpty())
        text += QLatin1Char('&');
    text += added.toString(QUrl::FullyEncoded);
    // Both halves are already fully encoded, so the joined text is set as it stands.
    url.setQuery(text, QUrl::StrictMode);
}

void applyHeaders(QNetworkRequest &request, const QVariantMap &header)
{
    // Set before the map entries, so an entry named "User-Agent" overwrites it.
    request.setRawHeader("User-Agent", defaultUserAgent().toUtf8());
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
}

QNetworkRequest buildRequest(const NetworkRequestData &data)
{
    QUrl url(data.url, QUrl::TolerantMode);
    applyQuery(url, data.query);
    QNetworkRequest request(url);
    // HTTP/2 is switched off for every request built here.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    RedirectRule::followManually(request);
    applyHeaders(request, data.header);
    return request;
}

QString responseHeadersJson(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QJsonObject object;
    // A header name that occurs twice keeps only its last value, because insert replaces.
    for (const auto &pair : headers)
        object.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace RequestBuilder
