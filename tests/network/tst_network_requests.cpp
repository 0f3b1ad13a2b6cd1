/*
 * Exercises the shared Network's request lifecycle against one loopback HTTP server. It covers
 * which callable signals fire and in what order, how many attempts reach the server, time-outs,
 * the response cache, binding to a target object and the text of the request log. Most tests build
 * a request with get(), chain setters on the returned NetworkParams and pass it to runToFinish or
 * go() with a CallableRecorder. They then compare the recorded signal names and arguments with the
 * server's per-path request counts. init resets the server and the network before each test, so
 * counts and network-wide defaults start fresh.
 */
#include "callablerecorder.h"
#include "loopbackhttpserver.h"
#include "network/network.h"
#include "network/networkparams.h"
#include "network/networktype.h"
#include "networktestsupport.h"
#include "testpaths.h"

#include <QtTest>

using namespace NetworkTestSupport;

// Request execution against the loopback server: outcomes, attempts, aborts
// and the log blocks, each observed through all seven callable signals.
class NetworkRequestsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void success_reportsStartSuccessFinishOnGuiThread();
    void success_releasesTheRequestObject();
    void errorAnswer_isReportedWithStatusTextAndBody();
    void failingAttempts_areRetriedUntilOneSucceeds();
    void failingAttempts_reportOneErrorAfterTheLast();
    void attemptCount_fallsBackToNetworkDefault();
    void defaultChangedDuringTheRun_keepsTheCountReadAtItsStart_data();
    void defaultChangedDuringTheRun_keepsTheCountReadAtItsStart();
    void noAttempt_sendsNothingButFinishes_data();
    void noAttempt_sendsNothingButFinishes();
    void bodyCutByTimeout_isAFailedAttemptAndKeepsTheCache();
    void silentServer_timesOutEveryAttemptWithStatusZero_data();
    void silentServer_timesOutEveryAttemptWithStatusZero();
    void unreachableServer_reportsStatusZero();
    void declaredRequestWithoutUrl_failsWithStatusZeroAndIsReleased();
    void untrustedCertificate_failsUnlessVerificationIsOff_data();
    void untrustedCertificate_failsUnlessVerificationIsOff();
    void boundTargetDestroyedWhileWaiting_abortsWithoutErrorOrRetry();
    void boundTargetGoneBeforeGo_sendsNothing();
    void bindNull_leavesTheRequestUnbound();
    void callableDestroyed_requestStillRunsButWritesNoCache();
    void secondGo_isIgnored();
    void log_writesOneBlockEachWayAndMasksCredentials();
    void log_masksSecretsInTheUrlQueryAndParameters();
    void log_failedAttemptsWriteOneBlockEachWay();
    void log_isSilentWhenSwitchedOff();

private:
    // Only builds the request on the shared Network; nothing is sent until go() or runToFinish is
    // called.
    NetworkParams *get(const QString &path) { return Network::sharedInstance()->get(m_server.url(path)); }

    LoopbackHttpServer m_server;
};

void NetworkRequestsTest::initTestCase()
{
    QVERIFY(m_server.start());
}

void NetworkRequestsTest::init()
{
    QVERIFY(m_server.reset());
    resetNetwork();
}

void NetworkRequestsTest::success_reportsStartSuccessFinishOnGuiThread()
{
    CallableRecorder recorder;
    get("/echo")->go(recorder.callable());
    QVERIFY(recorder.names().isEmpty()); // go() returns before any signal
    QVERIFY(recorder.waitForFinish());
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
    // Every recorded signal must arrive on the test's own thread, even though the request
    // completes asynchronously.
    QVERIFY(recorder.allOnGuiThread());
    QCOMPARE(echoOf(recorder).value("method").toString(), QStringLiteral("GET"));
}

void NetworkRequestsTest::success_releasesTheRequestObject()
{
    // The QPointer turns null once the request object is deleted; QTRY_VERIFY polls because the
    // release comes after finish, on a later event-loop turn.
    QPointer<NetworkParams> params = get("/echo");
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QTRY_VERIFY(params.isNull());
}

void NetworkRequestsTest::errorAnswer_isReportedWithStatusTextAndBody()
{
    CallableRecorder recorder;
    // The error arguments are the HTTP status, a non-empty text and the response body, which
    // /status/404 answers with "status 404".
    QVERIFY(runToFinish(get("/status/404")->setRetry(1), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    const QVariantList error = recorder.argumentsOf("error");
    QCOMPARE(error.at(0).toInt(), 404);
    QVERIFY(!error.at(1).toString().isEmpty());
    QCOMPARE(error.at(2).toString(), QStringLiteral("status 404"));
    QCOMPARE(m_server.requestCount("/status/404"), 1);
}

void NetworkRequestsTest::failingAttempts_areRetriedUntilOneSucceeds()
{
    CallableRecorder recorder;
    // fail=2 makes the first two hits fail, so the third of three attempts succeeds with "ok" and
    // no error signal is emitted for the failed ones.
    QVERIFY(runToFinish(get("/flaky/twice?fail=2")->setRetry(3), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
    QCOMPARE(recorder.argumentsOf("success").value(0).toString(), QStringLiteral("ok"));
    QCOMPARE(m_server.requestCount("/flaky/twice"), 3);
}

void NetworkRequestsTest::failingAttempts_reportOneErrorAfterTheLast()
{
    CallableRecorder recorder;
    // fail=9 outlasts all three attempts; only the last failure is reported, and its body "flaky
    // failure 3" shows it came from the third hit.
    QVERIFY(runToFinish(get("/flaky/always?fail=9&status=503")->setRetry(3), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 503);
    QCOMPARE(recorder.argumentsOf("error").value(2).toString(), QStringLiteral("flaky failure 3"));
    QCOMPARE(m_server.requestCount("/flaky/always"), 3);
}

void NetworkRequestsTest::attemptCount_fallsBackToNetworkDefault()
{
    // The request sets no retry of its own, so the network-wide 2 applies: the 500 answer is tried
    // twice.
    Network::sharedInstance()->setRetry(2);
    CallableRecorder recorder;
    QVERIFY(runToFinish(get("/status/500"), recorder));
    QCOMPARE(m_server.requestCount("/status/500"), 2);
}

void NetworkRequestsTest::defaultChangedDuringTheRun_keepsTheCountReadAtItsStart_data()
{
    QTest::addColumn<int>("changedTo");
    QTest::newRow("lowered to 1") << 1;
    QTest::newRow("lowered to 0") << 0;
    QTest::newRow("raised to 5") << 5;
}

void NetworkRequestsTest::defaultChangedDuringTheRun_keepsTheCountReadAtItsStart()
{
    QFETCH(int, changedTo);
    // The default is 3 when the run starts, and delay=300 holds the first answer long enough for
    // the change below to land mid-run.
    Network::sharedInstance()->setRetry(3);
    CallableRecorder recorder;
    get("/echo?status=500&delay=300")->go(recorder.callable());
    // Changed from the GUI thread while the first attempt waits for its answer.
    QTRY_COMPARE(m_server.requestCount("/echo"), 1);
    // Every row still ends after three hits, so neither a lower default (1 or 0) nor a higher one
    // (5) changes a run already started.
    Network::sharedInstance()->setRetry(changedTo);
    QVERIFY(recorder.waitForFinish());
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 500);
    QCOMPARE(m_server.requestCount("/echo"), 3);
}

void NetworkRequestsTest::noAttempt_sendsNothingButFinishes_data()
{
    QTest::addColumn<int>("retry");
    // Zero and negative attempt counts both send nothing, yet start and finish are still emitted
    // and the object is released.
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
}

void NetworkRequestsTest::noAttempt_sendsNothingButFinishes()
{
    QFETCH(int, retry);
    QPointer<NetworkParams> params = get("/echo");
    CallableRecorder recorder;
    QVERIFY(runToFinish(params->setRetry(retry), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "finish"}));
    QCOMPARE(m_server.requestCount("/echo"), 0);
    QTRY_VERIFY(params.isNull());
}

void NetworkRequestsTest::bodyCutByTimeout_isAFailedAttemptAndKeepsTheCache()
{
    NetworkParams *params = get("/stall?bytes=10&seconds=5");
    // The stall lasts 5 s, well past the 300 ms time-out, so both attempts fail. The error still
    // carries 200, the status received before the cut.
    params->setTimeout(300)->setRetry(2)->setCacheMode(NetworkType::RequestFailedReadCache);
    // Seeds the cache under this request's key. With RequestFailedReadCache the stored "good" is
    // delivered through the cache signal before error, and the failure must leave it unchanged.
    Network::sharedInstance()->responseCache().write(params->data().cacheKey(), QStringLiteral("good"));
    // The key is copied now because the params object is released once the run finishes.
    const QString key = params->data().cacheKey();

    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "cache", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("cache").value(0).toString(), QStringLiteral("good"));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 200);
    QCOMPARE(m_server.requestCount("/stall"), 2);
    QCOMPARE(Network::sharedInstance()->responseCache().read(key), QStringLiteral("good"));
}

void NetworkRequestsTest::silentServer_timesOutEveryAttemptWithStatusZero_data()
{
    QTest::addColumn<int>("ownTimeout");
    QTest::addColumn<int>("networkTimeout");
    // Both rows give an effective 300 ms limit: first from the request's own setting, then from
    // the network default when the request passes -1.
    QTest::newRow("own time-out") << 300 << 5000;
    QTest::newRow("network default") << -1 << 300;
}

void NetworkRequestsTest::silentServer_timesOutEveryAttemptWithStatusZero()
{
    QFETCH(int, ownTimeout);
    QFETCH(int, networkTimeout);
    Network::sharedInstance()->setTimeout(networkTimeout);
    CallableRecorder recorder;
    QVERIFY(runToFinish(get("/stall?seconds=5")->setTimeout(ownTimeout)->setRetry(2), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    // A time-out reports status 0 and an empty body, and both attempts still reach the server.
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 0);
    QCOMPARE(recorder.argumentsOf("error").value(2).toString(), QString());
    QCOMPARE(m_server.requestCount("/stall"), 2);
}

void NetworkRequestsTest::unreachableServer_reportsStatusZero()
{
    // The server is started only to obtain a URL with a port, then stopped, so nothing listens
    // there when the request is sent.
    LoopbackHttpServer stopped;
    QVERIFY(stopped.start());
    const QString url = stopped.url("/echo");
    stopped.stop();
    CallableRecorder recorder;
    QVERIFY(runToFinish(Network::sharedInstance()->get(url)->setRetry(1), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 0);
    QVERIFY(!recorder.argumentsOf("error").value(1).toString().isEmpty());
}

void NetworkRequestsTest::declaredRequestWithoutUrl_failsWithStatusZeroAndIsReleased()
{
    QObject owner;
    // Built without a URL and with a parent. It still runs to an error with status 0 and is
    // released while owner is still alive.
    QPointer<NetworkParams> params = new NetworkParams(&owner); // as QML declares one
    CallableRecorder recorder;
    QVERIFY(runToFinish(params->setRetry(1), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 0);
    QTRY_VERIFY(params.isNull());
}

void NetworkRequestsTest::untrustedCertificate_failsUnlessVerificationIsOff_data()
{
    QTest::addColumn<bool>("verify");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("request, verified") << true << false << "error";
    QTest::newRow("request, not verified") << false << false << "success";
    QTest::newRow("download, verified") << true << true << "error";
    QTest::newRow("download, not verified") << false << true << "success";
}

void NetworkRequestsTest::untrustedCertificate_failsUnlessVerificationIsOff()
{
    QFETCH(bool, verify);
    QFETCH(bool, download);
    QFETCH(QString, outcome);
    LoopbackHttpServer tlsServer;
    // The HTTPS server's certificate is not trusted by the client, so with verification on the
    // handshake fails before /echo is ever reached.
    QVERIFY(tlsServer.startTls());
    QVERIFY(tlsServer.baseUrl().startsWith("https://"));
    NetworkParams *params = Network::sharedInstance()->get(tlsServer.url("/echo"));
    params->setRetry(1)->setVerifyTls(verify);
    if (download)
        params->toDownload(QDir(TestPaths::testRoot()).filePath("tls/echo.json"));
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.milestones(), (QStringList{"start", outcome, "finish"}));
    if (outcome == "error")
        QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 0);
    // With verification on the server records no request; with it off, exactly one.
    QCOMPARE(tlsServer.requestCount("/echo"), verify ? 0 : 1);
}

void NetworkRequestsTest::boundTargetDestroyedWhileWaiting_abortsWithoutErrorOrRetry()
{
    auto *target = new QObject;
    CallableRecorder recorder;
    get("/stall?seconds=20")->setRetry(3)->bind(target)->go(recorder.callable());
    QTRY_COMPARE(m_server.requestCount("/stall"), 1);
    delete target;
    QVERIFY(recorder.waitForFinish());
    // The run aborts with only start and finish, no error is reported and the two remaining
    // attempts are never sent.
    QCOMPARE(recorder.names(), (QStringList{"start", "finish"}));
    QCOMPARE(m_server.requestCount("/stall"), 1);
}

void NetworkRequestsTest::boundTargetGoneBeforeGo_sendsNothing()
{
    auto *target = new QObject;
    // The target is deleted before the run starts, so nothing is sent and no success or error is
    // reported.
    NetworkParams *params = get("/echo")->bind(target);
    delete target;
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "finish"}));
    QCOMPARE(m_server.requestCount("/echo"), 0);
}

void NetworkRequestsTest::bindNull_leavesTheRequestUnbound()
{
    auto *target = new QObject;
    // bind(nullptr) clears the earlier binding, so deleting the old target afterwards does not
    // cancel the run.
    NetworkParams *params = get("/echo")->bind(target)->bind(nullptr);
    delete target;
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
}

void NetworkRequestsTest::callableDestroyed_requestStillRunsButWritesNoCache()
{
    QPointer<NetworkParams> params = get("/echo");
    params->setCacheMode(NetworkType::FirstCacheThenRequest);
    const QString key = params->data().cacheKey();
    auto *callable = new NetworkCallable;
    params->go(callable);
    // The callable is deleted right after go(). The request still reaches the server and the
    // params are released, but the response is not stored under key.
    delete callable;
    QTRY_COMPARE(m_server.requestCount("/echo"), 1);
    QTRY_VERIFY(params.isNull());
    QVERIFY(!Network::sharedInstance()->responseCache().contains(key));
}

void NetworkRequestsTest::secondGo_isIgnored()
{
    NetworkParams *params = get("/echo");
    CallableRecorder first;
    CallableRecorder second;
    params->go(first.callable());
    // The second go() must log this warning; ignoreMessage also fails the test if the warning
    // never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("go\\(\\) on a request that already runs"));
    params->go(second.callable());
    QVERIFY(first.waitForFinish());
    QCOMPARE(m_server.requestCount("/echo"), 1);
    // Only the first recorder sees signals, and the server counts a single hit.
    QVERIFY(second.names().isEmpty());
}

void NetworkRequestsTest::log_writesOneBlockEachWayAndMasksCredentials()
{
    MessageCapture capture;
    NetworkParams *params = get("/flaky/logged?fail=2");
    params->setRetry(3)->openLog(true)->addQuery("page", 1)
        ->addHeader("Authorization", "Bearer secret-token")
        ->addHeader("proxy-authorization", "Basic cHJveHk=")
        ->addHeader("Cookie", "sid=abc123")
        ->addHeader("X-Visible", "shown");
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    const QStringList lines = capture.lines();
    // The log's opening line names a user agent built from the application name and version.
    const QString userAgent = QStringLiteral("Mozilla/5.0 %1/%2")
                                  .arg(QCoreApplication::applicationName(),
                                       QCoreApplication::applicationVersion());
    // Three attempts, two of them failing, still produce exactly one start block and one end
    // block.
    QCOMPARE(lines.filter("Request Start").size(), 1);
    QCOMPARE(lines.filter("Request End").size(), 1);
    QCOMPARE(lines.first(), QStringLiteral("<------ %1 Request Start ------>").arg(userAgent));
    QVERIFY(lines.contains(QStringLiteral("<GET> ") + m_server.url("/flaky/logged?fail=2")));
    // Credential headers are masked whatever their case, as the lower-case proxy-authorization
    // shows; other headers are logged as sent.
    QVERIFY(lines.contains(QStringLiteral("<Header> Authorization=******")));
    QVERIFY(lines.contains(QStringLiteral("<Header> proxy-authorization=******")));
    QVERIFY(lines.contains(QStringLiteral("<Header> Cookie=******")));
    QVERIFY(lines.contains(QStringLiteral("<Header> X-Visible=shown")));
    QVERIFY(lines.contains(QStringLiteral("<Query> {\"page\":1}")));
    QVERIFY(lines.contains(QStringLiteral("<Result> ok")));
    for (const QString &line : lines) {
        // No credential value may appear in any captured line, in any block.
        QVERIFY2(!line.contains("secret-token") && !line.contains("cHJveHk")
                     && !line.contains("abc123"),
                 qPrintable(line));
    }
    // The masked values still went out on the wire.
    QCOMPARE(m_server.lastRequestHeader("/flaky/logged", "Cookie"), QStringLiteral("sid=abc123"));
}

void NetworkRequestsTest::log_masksSecretsInTheUrlQueryAndParameters()
{
    MessageCapture capture;
    // Secrets come from four places: the password in the URL's user info, access_token in the URL
    // query, the query items token and Refresh_Token, and the body parameter password.
    QUrl url(m_server.url("/echo?access_token=tok-one&page=2"));
    url.setUserName(QStringLiteral("station"));
    url.setPassword(QStringLiteral("pw-secret"));
    NetworkParams *params = Network::sharedInstance()->postJson(url.toString());
    params->openLog(true)
            ->addQuery("token", "tok-two")
            ->addQuery("Refresh_Token", "tok-three")
            ->addQuery("size", 20)
            ->add("password", "pw-param")
            ->add("account", "counter-1");
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));

    const QStringList lines = capture.lines();
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("<Result> ")))
            continue; // the answer is the server's own text (here an echo)
        for (const char *secret : {"pw-secret", "tok-one", "tok-two", "tok-three", "pw-param"})
            QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
    }
    const QStringList addressLines = lines.filter(QStringLiteral("<POST> "));
    QCOMPARE(addressLines.size(), 2); // request and response blocks
    for (const QString &line : addressLines) {
        QVERIFY2(line.contains(QStringLiteral("station:******@")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("access_token=******")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("page=2")), qPrintable(line));
    }
    // The logged objects list keys in sorted order, mask only the secret-named values and keep
    // size and account readable.
    QVERIFY(lines.contains(
            QStringLiteral("<Query> {\"Refresh_Token\":\"******\",\"size\":20,\"token\":\"******\"}")));
    QVERIFY(lines.contains(QStringLiteral("<Param> {\"account\":\"counter-1\",\"password\":\"******\"}")));

    // Only the log is masked: the server got the real values.
    const QJsonObject echo = echoOf(recorder);
    QVERIFY2(echo.value("query").toString().contains(QStringLiteral("access_token=tok-one")),
             qPrintable(echo.value("query").toString()));
    QVERIFY(echo.value("query").toString().contains(QStringLiteral("token=tok-two")));
    QVERIFY(echo.value("body").toString().contains(QStringLiteral("pw-param")));
}

void NetworkRequestsTest::log_failedAttemptsWriteOneBlockEachWay()
{
    MessageCapture capture;
    CallableRecorder recorder;
    QVERIFY(runToFinish(get("/status/404")->setRetry(3)->openLog(true), recorder));
    QCOMPARE(m_server.requestCount("/status/404"), 3);
    const QStringList lines = capture.lines();
    QCOMPARE(lines.filter("Request Start").size(), 1);
    QCOMPARE(lines.filter("Request End").size(), 1);
    // All three attempts answered 404, yet there is one block each way and a single <Result> line,
    // with the last body.
    QCOMPARE(lines.filter("<Result>"), QStringList{QStringLiteral("<Result> status 404")});
}

void NetworkRequestsTest::log_isSilentWhenSwitchedOff()
{
    // The network-wide switch is on, so the request's openLog(false) must override it and no line
    // mentioning Request may appear.
    Network::sharedInstance()->setOpenLog(true);
    MessageCapture capture;
    CallableRecorder recorder;
    QVERIFY(runToFinish(get("/echo")->openLog(false), recorder));
    QVERIFY(capture.lines().filter("Request").isEmpty());
}

QTEST_GUILESS_MAIN(NetworkRequestsTest)
#include "tst_network_requests.moc"
