/*
 * Sends requests from the shared Network to a LoopbackHttpServer started once and reset before
 * each case, together with the Network defaults. Each case builds a NetworkParams, takes its cache
 * key from data().cacheKey(), may seed the response cache under that key, and runs the request to
 * finish with a CallableRecorder. The checks combine the recorded signal order, the server's
 * request count for the path, and whether and what the cache holds afterwards. They cover each
 * cache mode, unknown mode numbers, retries, a HEAD answer and a header added by a script
 * interceptor.
 */
#include "callablerecorder.h"
#include "loopbackhttpserver.h"
#include "network/network.h"
#include "network/networkparams.h"
#include "network/networktype.h"
#include "networktestsupport.h"

#include <QJSEngine>
#include <QtTest>

using namespace NetworkTestSupport;

// The response cache: each mode's signal order and what it leaves on disk.
class NetworkCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void mode_ordersSignalsAndStoresAnswers_data();
    void mode_ordersSignalsAndStoresAnswers();
    void modeWithRetries_reportsOnlyAfterTheLastAttempt_data();
    void modeWithRetries_reportsOnlyAfterTheLastAttempt();
    void ifNoneCacheRequest_answersFromTheFirstStoredAnswerFromThenOn();
    void interceptorAdditions_arePartOfTheKey();
    void headAnswer_isCachedAsItsHeaderJson();

private:
    LoopbackHttpServer m_server;
};

void NetworkCacheTest::initTestCase()
{
    QVERIFY(m_server.start());
}

void NetworkCacheTest::init()
{
    // Clears armed failures and request counts on the server and empties the cache folder, so no
    // stored answer or counter leaks between rows.
    QVERIFY(m_server.reset());
    resetNetwork();
}

void NetworkCacheTest::mode_ordersSignalsAndStoresAnswers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("storedBefore"); // null: no cache file
    QTest::addColumn<bool>("serverFails");
    QTest::addColumn<QStringList>("signalsInOrder");
    QTest::addColumn<QString>("cachedText"); // argument of cache(), if any
    QTest::addColumn<int>("requestsSent");
    QTest::addColumn<QString>("storedAfter"); // null: no cache file

    const QString stored = QStringLiteral("stored answer");
    const QString fresh = QStringLiteral("ok");
    // Null marks "no file" or "no cache argument"; the columns are tested with isNull, so a null
    // value and an empty text differ.
    const QString none;
    using S = QStringList;
    QTest::newRow("no cache: answer not stored")
        << int(NetworkType::NoCache) << none << false << S{"start", "success", "finish"} << none << 1 << none;
    QTest::newRow("no cache: file ignored")
        << int(NetworkType::NoCache) << stored << true << S{"start", "error", "finish"} << none << 1 << stored;
    QTest::newRow("failed-read: success stores")
        << int(NetworkType::RequestFailedReadCache) << stored << false << S{"start", "success", "finish"}
        << none << 1 << fresh;
    // Under RequestFailedReadCache the stored answer comes through cache() before error(), and the
    // failure leaves the file as it was.
    QTest::newRow("failed-read: failure delivers cache before error")
        << int(NetworkType::RequestFailedReadCache) << stored << true << S{"start", "cache", "error", "finish"}
        << stored << 1 << stored;
    QTest::newRow("failed-read: failure without file")
        << int(NetworkType::RequestFailedReadCache) << none << true << S{"start", "error", "finish"} << none
        << 1 << none;
    // IfNoneCacheRequest answers from any existing file without contacting the server, hence 0
    // requests.
    QTest::newRow("if-none: file answers, nothing sent")
        << int(NetworkType::IfNoneCacheRequest) << stored << false << S{"start", "cache", "finish"} << stored
        << 0 << stored;
    QTest::newRow("if-none: empty file still answers")
        << int(NetworkType::IfNoneCacheRequest) << QString("") << false << S{"start", "cache", "finish"}
        << QString("") << 0 << QString("");
    QTest::newRow("if-none: no file, request stores")
        << int(NetworkType::IfNoneCacheRequest) << none << false << S{"start", "success", "finish"} << none
        << 1 << fresh;
    // FirstCacheThenRequest emits cache() first and then the network result; success overwrites
    // the file with the fresh body.
    QTest::newRow("first-cache: cache then success replaces")
        << int(NetworkType::FirstCacheThenRequest) << stored << false
        << S{"start", "cache", "success", "finish"} << stored << 1 << fresh;
    QTest::newRow("first-cache: cache then error keeps file")
        << int(NetworkType::FirstCacheThenRequest) << stored << true << S{"start", "cache", "error", "finish"}
        << stored << 1 << stored;
    QTest::newRow("first-cache: no file")
        << int(NetworkType::FirstCacheThenRequest) << none << false << S{"start", "success", "finish"} << none
        << 1 << fresh;
    // A number that is no mode is no cache: nothing is written that no mode reads.
    QTest::newRow("unknown mode 3 is no cache")
        << 3 << none << false << S{"start", "success", "finish"} << none << 1 << none;
    QTest::newRow("unknown mode 3 ignores a file")
        << 3 << stored << true << S{"start", "error", "finish"} << none << 1 << stored;
    QTest::newRow("unknown mode 8 is no cache")
        << 8 << none << false << S{"start", "success", "finish"} << none << 1 << none;
    QTest::newRow("negative mode is no cache")
        << -1 << none << false << S{"start", "success", "finish"} << none << 1 << none;
}

void NetworkCacheTest::mode_ordersSignalsAndStoresAnswers()
{
    QFETCH(int, mode);
    QFETCH(QString, storedBefore);
    QFETCH(bool, serverFails);
    QFETCH(QStringList, signalsInOrder);
    QFETCH(QString, cachedText);
    QFETCH(int, requestsSent);
    QFETCH(QString, storedAfter);

    // The same URL either way: the failure is armed on the server, so both
    // cases share one cache key.
    const QString path = QStringLiteral("/flaky/cached");
    Network *network = Network::sharedInstance();
    // fail=0 asks for no failures from the query; failures come only from arm() on the path.
    NetworkParams *params = network->get(m_server.url(path + "?fail=0"));
    // Retry 1 is a single attempt, so each row sends 0 or 1 requests.
    params->setRetry(1)->setCacheMode(mode);
    // The key is taken before seeding so that the write, the request and the later checks all use
    // one key.
    const QString key = params->data().cacheKey();
    if (!storedBefore.isNull())
        network->responseCache().write(key, storedBefore);
    if (serverFails)
        QVERIFY(m_server.arm(path, {{"status", 500}}));

    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), signalsInOrder);
    if (!cachedText.isNull())
        QCOMPARE(recorder.argumentsOf("cache").value(0).toString(), cachedText);
    QCOMPARE(m_server.requestCount(path), requestsSent);
    QCOMPARE(network->responseCache().contains(key), !storedAfter.isNull());
    if (!storedAfter.isNull())
        QCOMPARE(network->responseCache().read(key), storedAfter);
}

void NetworkCacheTest::modeWithRetries_reportsOnlyAfterTheLastAttempt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<int>("failures"); // failed answers before the server succeeds
    QTest::addColumn<QStringList>("signalsInOrder");
    QTest::addColumn<QString>("storedAfter"); // null: no cache file

    const QString stored = QStringLiteral("stored answer");
    const QString fresh = QStringLiteral("ok");
    using S = QStringList;
    QTest::newRow("no cache: all fail")
        << int(NetworkType::NoCache) << false << 3 << S{"start", "error", "finish"} << QString();
    QTest::newRow("failed-read: all fail, cache once before error")
        << int(NetworkType::RequestFailedReadCache) << true << 3 << S{"start", "cache", "error", "finish"}
        << stored;
    QTest::newRow("failed-read: last attempt succeeds")
        << int(NetworkType::RequestFailedReadCache) << true << 2 << S{"start", "success", "finish"} << fresh;
    QTest::newRow("if-none: no file, last attempt succeeds")
        << int(NetworkType::IfNoneCacheRequest) << false << 2 << S{"start", "success", "finish"} << fresh;
    QTest::newRow("first-cache: cache once, last attempt succeeds")
        << int(NetworkType::FirstCacheThenRequest) << true << 2 << S{"start", "cache", "success", "finish"}
        << fresh;
    QTest::newRow("first-cache: cache once, all fail")
        << int(NetworkType::FirstCacheThenRequest) << true << 3 << S{"start", "cache", "error", "finish"}
        << stored;
}

void NetworkCacheTest::modeWithRetries_reportsOnlyAfterTheLastAttempt()
{
    QFETCH(int, mode);
    QFETCH(bool, storedBefore);
    QFETCH(int, failures);
    QFETCH(QStringList, signalsInOrder);
    QFETCH(QString, storedAfter);

    Network *network = Network::sharedInstance();
    // The server fails the first N requests; with 3 attempts, N = 3 exhausts them and N = 2
    // succeeds on the third.
    NetworkParams *params = network->get(m_server.url(QStringLiteral("/flaky/retried?fail=%1").arg(failures)));
    params->setRetry(3)->setCacheMode(mode);
    const QString key = params->data().cacheKey();
    if (storedBefore)
        network->responseCache().write(key, QStringLiteral("stored answer"));

    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), signalsInOrder);
    // Every row reaches exactly 3 requests: either all fail, or the success comes on the last
    // attempt.
    QCOMPARE(m_server.requestCount("/flaky/retried"), 3);
    if (signalsInOrder.contains("error"))
        QCOMPARE(recorder.argumentsOf("error").value(2).toString(), QStringLiteral("flaky failure 3"));
    QCOMPARE(network->responseCache().contains(key), !storedAfter.isNull());
    if (!storedAfter.isNull())
        QCOMPARE(network->responseCache().read(key), storedAfter);
}

void NetworkCacheTest::ifNoneCacheRequest_answersFromTheFirstStoredAnswerFromThenOn()
{
    const QString url = m_server.url("/echo?n=1");
    // Run 0 finds no file, so it requests and stores; runs 1 and 2 answer from that file, which
    // leaves the server with one request.
    for (int run = 0; run < 3; ++run) {
        CallableRecorder recorder;
        QVERIFY(runToFinish(
            Network::sharedInstance()->get(url)->setCacheMode(NetworkType::IfNoneCacheRequest), recorder));
        // Index 1 is the signal right after start.
        QCOMPARE(recorder.names().at(1), run == 0 ? QStringLiteral("success") : QStringLiteral("cache"));
    }
    QCOMPARE(m_server.requestCount("/echo"), 1);
}

void NetworkCacheTest::headAnswer_isCachedAsItsHeaderJson()
{
    // A HEAD answer has no body, so what success carries and the cache stores is a JSON text of
    // the response headers.
    NetworkParams *params = Network::sharedInstance()->head(m_server.url("/echo"));
    params->setCacheMode(NetworkType::RequestFailedReadCache);
    const QString key = params->data().cacheKey();
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    // The stored text must be exactly the string that success delivered.
    QCOMPARE(Network::sharedInstance()->responseCache().read(key), recorder.argumentsOf("success").value(0).toString());
    QVERIFY(Network::sharedInstance()->responseCache().read(key).startsWith("{\"Content-Length\""));
}

void NetworkCacheTest::interceptorAdditions_arePartOfTheKey()
{
    const QString url = m_server.url("/echo");
    Network *network = Network::sharedInstance();
    // Computes two keys by hand, for the plain request and for the same request after adding
    // X-Station: 7; this params object is never started, so it is deleted here.
    NetworkParams *plain = network->get(url);
    const QString plainKey = plain->data().cacheKey();
    const QString interceptedKey = plain->addHeader("X-Station", "7")->data().cacheKey();
    delete plain;

    QJSEngine engine;
    // The interceptor receives each outgoing request and adds the same header, so the answer must
    // be stored under interceptedKey and not under plainKey.
    network->setInterceptor(engine.evaluate("(function (request) { request.addHeader('X-Station', '7') })"));
    CallableRecorder recorder;
    engine.newQObject(recorder.callable()); // the callable now belongs to this engine
    QVERIFY(runToFinish(network->get(url)->setCacheMode(NetworkType::RequestFailedReadCache), recorder));
    // Cleared before the engine that made the function is destroyed at the end of the case.
    network->setInterceptor(QJSValue());
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
    QCOMPARE(m_server.lastRequestHeader("/echo", "X-Station"), QStringLiteral("7"));
    QVERIFY(network->responseCache().contains(interceptedKey));
    QVERIFY(!network->responseCache().contains(plainKey));
}

QTEST_GUILESS_MAIN(NetworkCacheTest)
#include "tst_network_cache.moc"
