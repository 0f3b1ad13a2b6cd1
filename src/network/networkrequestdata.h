#pragma once

#include "network/networktype.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace NetworkMethod {
enum Code { Get = 0, Head = 1, Post = 2, Put = 3, Patch = 4, Delete = 5 };
}

namespace NetworkBodyKind {
enum Code { None = 0, Form = 1, Json = 2, JsonArray = 3, Body = 4 };
}

// Everything that describes one request. The builder fills it on the GUI
// thread; go() hands a copy to the pool task, so the task never reads an
// object that QML could still change or delete.
struct NetworkRequestData
{
    struct Download
    {
        QString destPath;
        bool append = false;
    };

    std::optional<Download> download;
    int method = NetworkMethod::Get;
    int bodyKind = NetworkBodyKind::Body;
    QString url;
    QString body;
    QVariantMap query;
    QVariantMap header;
    QVariantMap param;
    QVariantMap file;
    int timeout = -1;
    int retry = -1;
    bool verifyTls = true;
    QVariant openLog;
    NetworkType::CacheMode cacheMode = NetworkType::NoCache;

    // -1 (and an unset log switch) fall back to the Network defaults, read now.
    int effectiveTimeout() const;
    int effectiveRetry() const;
    bool effectiveOpenLog() const;

    QString methodName() const;

    // Compact JSON naming the request's content; its SHA-256 names cache files.
    QByteArray description() const;
    QString cacheKey() const;

    static QString methodName(int method);
    // true, a non-zero number or a text other than "", "0" and "false".
    static bool readSwitch(const QVariant &value);
};
