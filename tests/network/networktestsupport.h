#pragma once

#include "callablerecorder.h"

#include <QJsonObject>
#include <QMutex>
#include <QStringList>

class NetworkParams;

namespace NetworkTestSupport {

// A request made by the Network factory of that name ("get", "postJson", ...).
NetworkParams *makeRequest(const QByteArray &factory, const QString &url);

// Writes the bytes to path, creating missing folders; false on failure.
bool writeFile(const QString &path, const QByteArray &content);

// Starts the request with the recorder's callable and waits for finish().
bool runToFinish(NetworkParams *params, CallableRecorder &recorder, int timeoutMs = 20000);

// The server's echo of the request that succeeded.
QJsonObject echoOf(const CallableRecorder &recorder);
// Value of a header in an echo, names compared without case; all values when repeated.
QStringList echoedHeader(const QJsonObject &echo, const QString &name);

// Empties the shared Network's cache folder and restores its defaults.
void resetNetwork();

// Collects debug output (from any thread) while it lives.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    QStringList lines() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);
    QtMessageHandler m_previous;
};

} // namespace NetworkTestSupport
