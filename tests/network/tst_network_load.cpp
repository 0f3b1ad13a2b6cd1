/*
 * Sends 200 JSON POSTs at once to the loopback echo endpoint, each with a delay query of 20 and
 * its own index as id, then waits up to 120000 for all recorders to finish. Every request must
 * succeed with callbacks on the GUI thread. Each echoed body must carry its own id, so no answer
 * reaches the wrong callable. The server must count exactly 200 requests.
 */
#include "callablerecorder.h"
#include "loopbackhttpserver.h"
#include "network/network.h"
#include "network/networkparams.h"
#include "networktestsupport.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

#include <memory>
#include <vector>

using namespace NetworkTestSupport;

class NetworkLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void concurrentRequests_allFinishWithSignalsOnGuiThread();

private:
    LoopbackHttpServer m_server;
};

void NetworkLoadTest::initTestCase()
{
    QVERIFY(m_server.start());
    resetNetwork();
}

void NetworkLoadTest::concurrentRequests_allFinishWithSignalsOnGuiThread()
{
    constexpr int count = 200;
    // unique_ptr keeps each recorder at a fixed address while the vector grows, since its callable
    // is handed out before the next push_back.
    std::vector<std::unique_ptr<CallableRecorder>> recorders;
    for (int i = 0; i < count; ++i) {
        recorders.push_back(std::make_unique<CallableRecorder>());
        Network::sharedInstance()
            ->postJson(m_server.url("/echo"))
            ->addQuery("delay", 20)
            ->add("id", i)
            ->go(recorders.back()->callable());
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(recorders.cbegin(), recorders.cend(),
                               [](const auto &recorder) { return recorder->finished(); });
        },
        120000));

    for (int i = 0; i < count; ++i) {
        const CallableRecorder &recorder = *recorders[i];
        QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
        QVERIFY(recorder.allOnGuiThread());
        const QJsonObject echo = echoOf(recorder);
        QCOMPARE(QJsonDocument::fromJson(echo.value("body").toString().toUtf8()).object().value("id").toInt(),
                 i);
    }
    // Exactly count requests shows nothing was retried or sent twice under load.
    QCOMPARE(m_server.requestCount("/echo"), count);
}

QTEST_GUILESS_MAIN(NetworkLoadTest)
#include "tst_network_load.moc"
