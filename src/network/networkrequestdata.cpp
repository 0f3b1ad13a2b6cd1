/*
 * Resolves a request's unset settings against the Network defaults and builds the request's cache
 * identity. A -1 timeout or retry, or an invalid or null log switch, means the default read from
 * the shared instance at the moment of the call. description() serialises the content fields to
 * compact JSON, and cacheKey() hashes that text.
 */
#include "network/networkrequestdata.h"

#include "network/network.h"
#include "network/networkparams.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

int NetworkRequestData::effectiveTimeout() const
{
    // Only -1 falls back; 0 or any other value is used as given.
    return timeout == -1 ? Network::sharedInstance()->timeout() : timeout;
}

int NetworkRequestData::effectiveRetry() const
{
    return retry == -1 ? Network::sharedInstance()->retry() : retry;
}

bool NetworkRequestData::effectiveOpenLog() const
{
    if (!openLog.isValid() || openLog.isNull())
        return Network::sharedInstance()->openLog();
    return readSwitch(openLog);
}

bool NetworkRequestData::readSwitch(const QVariant &value)
{
    // Text switches follow their own rule: "FALSE" and "0" turn logging off, while "no" or " "
    // turn it on.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        return !text.isEmpty() && text != QLatin1String("0")
            && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    return value.toBool();
}

QString NetworkRequestData::methodName() const
{
    return methodName(method);
}

QString NetworkRequestData::methodName(int method)
{
    switch (method) {
    case NetworkMethod::Get: return QStringLiteral("GET");
    case NetworkMethod::Head: return QStringLiteral("HEAD");
    case NetworkMethod::Post: return QStringLiteral("POST");
    case NetworkMethod::Put: return QStringLiteral("PUT");
    case NetworkMethod::Patch: return QStringLiteral("PATCH");
    case NetworkMethod::Delete: return QStringLiteral("DELETE");
    }
    // An unknown method code gives an empty name.
    return QString();
}

QByteArray NetworkRequestData::description() const
{
    // QJsonObject keeps its members sorted by name, which gives the stable
    // member order the key depends on.
    QJsonObject object;
    object.insert(QStringLiteral("body"), body);
    // The download entry appears only when set, so the same URL downloaded, appended, or sent to
    // another path gets a different key.
    if (download) {
        object.insert(QStringLiteral("download"),
                      QJsonObject{{QStringLiteral("append"), download->append},
                                  {QStringLiteral("destPath"), download->destPath}});
    }
    object.insert(QStringLiteral("file"), NetworkParams::toJsonObject(file));
    object.insert(QStringLiteral("header"), NetworkParams::toJsonObject(header));
    object.insert(QStringLiteral("method"), methodName());
    object.insert(QStringLiteral("param"), NetworkParams::toJsonObject(param));
    object.insert(QStringLiteral("query"), NetworkParams::toJsonObject(query));
    // Timeout, retry, verifyTls, openLog and cacheMode are left out, so requests that differ only
    // in those share a key.
    object.insert(QStringLiteral("url"), url);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString NetworkRequestData::cacheKey() const
{
    // The 32-byte digest becomes 64 lowercase hex characters, usable as a file name.
    return QString::fromLatin1(
        QCryptographicHash::hash(description(), QCryptographicHash::Sha256).toHex());
}
