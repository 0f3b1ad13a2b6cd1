#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Receiver of one request's outcome. Made and owned by QML; the client never
// deletes it. Its signals are delivered on the thread it lives in (the GUI
// thread), in the order the request produced them, and finish() comes last.
class NetworkCallable : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NetworkCallable(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void start();
    void finish();
    void error(int status, QString errorString, QString result);
    void success(QString result);
    void cache(QString result);
    void uploadProgress(qlonglong sent, qlonglong total);
    void downloadProgress(qlonglong recv, qlonglong total);
};
