#pragma once

#include "network/downloadparam.h"
#include "network/networkrequestdata.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class NetworkCallable;

// One HTTP request, described from QML with chained builder calls and started
// with go(). The running task deletes it when the request ends, so it serves
// exactly one go().
class NetworkParams : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NetworkParams(QObject *parent = nullptr);
    NetworkParams(const QString &url, int bodyKind, int method, QObject *parent);

    Q_INVOKABLE NetworkParams *addQuery(const QString &key, const QVariant &val);
    Q_INVOKABLE NetworkParams *addHeader(const QString &key, const QVariant &val);
    Q_INVOKABLE NetworkParams *add(const QString &key, const QVariant &val);
    Q_INVOKABLE NetworkParams *addFile(const QString &key, const QVariant &val);
    Q_INVOKABLE NetworkParams *setBody(const QString &val);
    Q_INVOKABLE NetworkParams *setTimeout(int val);
    Q_INVOKABLE NetworkParams *setRetry(int val);
    Q_INVOKABLE NetworkParams *setVerifyTls(bool val);
    Q_INVOKABLE NetworkParams *setCacheMode(int val);
    Q_INVOKABLE NetworkParams *toDownload(const QString &destPath, bool append);
    Q_INVOKABLE NetworkParams *toDownload(const QString &destPath);
    Q_INVOKABLE NetworkParams *bind(QObject *target);
    Q_INVOKABLE NetworkParams *openLog(const QVariant &val);
    Q_INVOKABLE void go(NetworkCallable *result);

    // The request as it stands, the download target included.
    NetworkRequestData data() const;
    DownloadParam *download() const { return m_download; }
    QObject *bindTarget() const { return m_bindTarget; }

    int effectiveTimeout() const { return m_data.effectiveTimeout(); }
    int effectiveRetry() const { return m_data.effectiveRetry(); }
    bool effectiveOpenLog() const { return m_data.effectiveOpenLog(); }
    QString methodName() const { return m_data.methodName(); }

    // Script values (arrays, objects) turned into plain lists and maps, deeply.
    static QVariant toPlainVariant(const QVariant &value);
    static QJsonObject toJsonObject(const QVariantMap &map);
    static QString toJsonText(const QVariantMap &map);

private:
    void callInterceptor(NetworkCallable *result);

    NetworkRequestData m_data;
    QPointer<DownloadParam> m_download;
    // Guarded so that a target destroyed before go() is noticed, not touched.
    QPointer<QObject> m_bindTarget;
    bool m_bound = false;
    bool m_started = false;
};
