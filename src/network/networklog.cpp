#include "networklog.h"

#include "networkparams.h"

#include <QDebug>

namespace NetworkLog {

namespace {

void line(const QString &text)
{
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
    const QByteArray lowerName = name.toLower();
    for (const QByteArray &secret : secretHeaders) {
        if (lowerName == secret)
            return QByteArrayLiteral("******");
    }
    return value;
}

void logRequest(const QNetworkRequest &request, const NetworkRequestData &data)
{
    if (!data.effectiveOpenLog())
        return;
    line(QStringLiteral("<------ %1 Request Start ------>").arg(userAgentOf(request)));
    line(QStringLiteral("<%1> %2").arg(data.methodName(), data.url));
    const QByteArray contentType = request.rawHeader("Content-Type");
    if (!contentType.isEmpty())
        line(headerLine("Content-Type", contentType));
    for (const QByteArray &name : request.rawHeaderList())
        line(headerLine(name, request.rawHeader(name)));
    if (!data.query.isEmpty())
        line(QStringLiteral("<Query> ") + NetworkParams::toJsonText(data.query));
    if (!data.param.isEmpty())
        line(QStringLiteral("<Param> ") + NetworkParams::toJsonText(data.param));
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
    line(QStringLiteral("<%1> %2").arg(data.methodName(), data.url));
    line(QStringLiteral("<Result> ") + result);
}

} // namespace NetworkLog
