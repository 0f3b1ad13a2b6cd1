#pragma once

#include <QObject>
#include <QString>

// Download target of a request: where the body goes and whether an earlier,
// partial file is continued. A child of the request object that made it.
class DownloadParam : public QObject
{
    Q_OBJECT

public:
    explicit DownloadParam(QObject *parent = nullptr) : QObject(parent) {}
    DownloadParam(const QString &destPath, bool append, QObject *parent)
        : QObject(parent), destPath(destPath), append(append)
    {
    }

    QString destPath;
    bool append = false;
};
