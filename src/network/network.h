#pragma once

#include "network/networkparams.h"
#include "network/responsecache.h"

#include <QJSValue>
#include <QMutex>
#include <QNetworkInformation>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Entry point of the HTTP client: the defaults every request falls back on,
// the request factories, the interceptor and the response cache's folder.
// One instance per process; pool tasks read the defaults concurrently, so
// every default is read and written under a lock.
class Network : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)
    Q_PROPERTY(int retry READ retry WRITE setRetry NOTIFY retryChanged)
    Q_PROPERTY(QString cacheDir READ cacheDir WRITE setCacheDir NOTIFY cacheDirChanged)
    Q_PROPERTY(bool openLog READ openLog WRITE setOpenLog NOTIFY openLogChanged)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged FINAL)

public:
    // No default argument: Qt 6.4 builds a default-constructible singleton
    // itself instead of asking create(), which would split the instance.
    explicit Network(QObject *parent);

    static Network *sharedInstance();
    static Network *create(QQmlEngine *, QJSEngine *);

    int timeout() const;
    void setTimeout(int timeout);
    int retry() const;
    void setRetry(int retry);
    QString cacheDir() const;
    void setCacheDir(const QString &cacheDir);
    bool openLog() const;
    void setOpenLog(bool openLog);
    bool online() const;

    Q_INVOKABLE NetworkParams *get(const QString &url);
    Q_INVOKABLE NetworkParams *head(const QString &url);
    Q_INVOKABLE NetworkParams *postBody(const QString &url);
    Q_INVOKABLE NetworkParams *putBody(const QString &url);
    Q_INVOKABLE NetworkParams *patchBody(const QString &url);
    Q_INVOKABLE NetworkParams *deleteBody(const QString &url);
    Q_INVOKABLE NetworkParams *postForm(const QString &url);
    Q_INVOKABLE NetworkParams *putForm(const QString &url);
    Q_INVOKABLE NetworkParams *patchForm(const QString &url);
    Q_INVOKABLE NetworkParams *deleteForm(const QString &url);
    Q_INVOKABLE NetworkParams *postJson(const QString &url);
    Q_INVOKABLE NetworkParams *putJson(const QString &url);
    Q_INVOKABLE NetworkParams *patchJson(const QString &url);
    Q_INVOKABLE NetworkParams *deleteJson(const QString &url);
    Q_INVOKABLE NetworkParams *postJsonArray(const QString &url);
    Q_INVOKABLE NetworkParams *putJsonArray(const QString &url);
    Q_INVOKABLE NetworkParams *patchJsonArray(const QString &url);
    Q_INVOKABLE NetworkParams *deleteJsonArray(const QString &url);

    // Any value is stored; only a function is ever called (GUI thread only).
    Q_INVOKABLE void setInterceptor(const QJSValue &interceptor);
    QJSValue interceptor() const { return m_interceptor; }

    // The response cache in the cache folder as it is set now; a request
    // takes its own when it starts.
    ResponseCache responseCache() const;

    static bool isReachable(QNetworkInformation::Reachability reachability);

signals:
    void timeoutChanged();
    void retryChanged();
    void cacheDirChanged();
    void openLogChanged();
    void onlineChanged();

private:
    NetworkParams *makeRequest(const QString &url, int bodyKind, int method);
    template<typename T>
    T readDefault(const T &field) const;
    // false when the value was already stored.
    template<typename T>
    bool storeDefault(T &field, const T &value);
    void updateReachability(QNetworkInformation::Reachability reachability);

    mutable QMutex m_mutex;
    int m_timeout = 5000;
    int m_retry = 3;
    QString m_cacheDir;
    bool m_openLog = false;
    bool m_online = true;
    QJSValue m_interceptor;
};
