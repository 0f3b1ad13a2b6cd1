/*
 * Checks how the shared Network follows HTTP redirects between two loopback servers on different
 * ports. Each test builds a URL on the first server whose /redirect handler answers with a chosen
 * status that points at /echo or a file on either server. The request runs through runToFinish
 * with a CallableRecorder. Afterwards the test reads the per-path request counts and last headers
 * the servers kept. initTestCase starts both servers once, and init resets them and the network
 * before every data row.
 */
#include "callablerecorder.h"
#include "loopbackhttpserver.h"
#include "network/network.h"
#include "network/networkparams.h"
#include "networktestsupport.h"
#include "testpaths.h"

#include <QDir>
#include <QUrlQuery>
#include <QtTest>

using namespace NetworkTestSupport;

// Redirects between two loopback origins (two servers, two ports): the
// request arrives where the redirect points, and credentials follow it only
// within the origin they were given for.
class NetworkRedirectTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void request_credentialsStayWithTheirOrigin_data();
    void request_credentialsStayWithTheirOrigin();
    void request_methodAfterTheRedirect_data();
    void request_methodAfterTheRedirect();
    void download_credentialsStayWithTheirOrigin_data();
    void download_credentialsStayWithTheirOrigin();

private:
    // A URL on server A that redirects to target.
    QString redirectTo(const QString &target, int status = 302) const
    {
        // Target and status travel as query items, so a target URL with its own '?' or '&' stays
        // one value. For example, redirectTo(second's /echo, 307) gives /redirect?to=<encoded
        // URL>&status=307 on the first server.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("to"), target);
        query.addQueryItem(QStringLiteral("status"), QString::number(status));
        return m_first.url(QStringLiteral("/redirect?") + query.toString(QUrl::FullyEncoded));
    }
    // Maps the data column values: any string other than "first" selects m_second.
    LoopbackHttpServer &server(const QString &which) { return which == "first" ? m_first : m_second; }
    static NetworkParams *withCredentials(NetworkParams *params)
    {
        // Adds three credential headers and one plain header, and returns the same params so calls
        // can chain. X-Station is expected at the target in every row, while the other three are
        // expected only when the redirect stays on the first server.
        return params->addHeader("Authorization", "Bearer catalogue-token")
                ->addHeader("Cookie", "sid=abc123")
                ->addHeader("Proxy-Authorization", "Basic cHJveHk=")
                ->addHeader("X-Station", "7");
    }

    LoopbackHttpServer m_first;
    LoopbackHttpServer m_second;
};

void NetworkRedirectTest::initTestCase()
{
    QVERIFY(m_first.start());
    QVERIFY(m_second.start());
    // Distinct base URLs show the servers listen on different ports, which is what makes a hop
    // between them cross origins.
    QVERIFY(m_first.baseUrl() != m_second.baseUrl());
}

void NetworkRedirectTest::init()
{
    // Each row starts with empty request logs and a reset network, so the counts of exactly 1
    // below can hold.
    QVERIFY(m_first.reset());
    QVERIFY(m_second.reset());
    resetNetwork();
}

void NetworkRedirectTest::request_credentialsStayWithTheirOrigin_data()
{
    QTest::addColumn<QString>("target"); // "first" or "second"
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("credentialsArrive");
    // These two rows change port, so the credentials must be dropped; the 301 and 308 rows stay on
    // the first server and keep them.
    QTest::newRow("302 to another port") << "second" << 302 << false;
    QTest::newRow("307 to another port") << "second" << 307 << false;
    QTest::newRow("301 within the origin") << "first" << 301 << true;
    QTest::newRow("308 within the origin") << "first" << 308 << true;
}

void NetworkRedirectTest::request_credentialsStayWithTheirOrigin()
{
    QFETCH(QString, target);
    QFETCH(int, status);
    QFETCH(bool, credentialsArrive);

    CallableRecorder recorder;
    NetworkParams *params = Network::sharedInstance()->get(
            redirectTo(server(target).url(QStringLiteral("/echo")), status));
    // A single attempt, so no retry can add hits and the counts below stay at 1.
    QVERIFY(runToFinish(withCredentials(params)->setRetry(1), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
    QCOMPARE(server(target).requestCount("/echo"), 1);
    QCOMPARE(m_first.requestCount("/redirect"), 1);
    // The first hop had them all.
    QCOMPARE(m_first.lastRequestHeader("/redirect", "Authorization"), QStringLiteral("Bearer catalogue-token"));

    // echoedHeader gives the values the target received for a header name, and an empty list when
    // it was not sent.
    const QJsonObject echo = echoOf(recorder);
    QCOMPARE(echoedHeader(echo, "X-Station"), QStringList{"7"});
    const QStringList expected = {QStringLiteral("Bearer catalogue-token")};
    QCOMPARE(echoedHeader(echo, "Authorization"), credentialsArrive ? expected : QStringList());
    // Cookie and Proxy-Authorization are checked only for presence, not for their values.
    QCOMPARE(echoedHeader(echo, "Cookie").isEmpty(), !credentialsArrive);
    QCOMPARE(echoedHeader(echo, "Proxy-Authorization").isEmpty(), !credentialsArrive);
}

void NetworkRedirectTest::request_methodAfterTheRedirect_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("body");
    // With 302 and 303 the target gets a GET with an empty body even though a JSON POST was sent;
    // 307 and 308 must resend the same method and the serialized parameter.
    QTest::newRow("303 turns a POST into a GET") << 303 << "GET" << "";
    QTest::newRow("302 turns a POST into a GET") << 302 << "GET" << "";
    QTest::newRow("307 keeps the POST and its body") << 307 << "POST" << "{\"weight\":1.25}";
    QTest::newRow("308 keeps the POST and its body") << 308 << "POST" << "{\"weight\":1.25}";
}

void NetworkRedirectTest::request_methodAfterTheRedirect()
{
    QFETCH(int, status);
    QFETCH(QString, method);
    QFETCH(QString, body);

    CallableRecorder recorder;
    NetworkParams *params = Network::sharedInstance()->postJson(
            redirectTo(m_second.url(QStringLiteral("/echo")), status));
    // add("weight", 1.25) becomes the JSON body {"weight":1.25}, which the 307 and 308 rows expect
    // echoed verbatim.
    QVERIFY(runToFinish(params->add("weight", 1.25)->setRetry(1), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
    const QJsonObject echo = echoOf(recorder);
    QCOMPARE(echo.value("method").toString(), method);
    QCOMPARE(echo.value("body").toString(), body);
}

void NetworkRedirectTest::download_credentialsStayWithTheirOrigin_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("credentialsArrive");
    QTest::newRow("image on a content host") << "second" << false;
    QTest::newRow("image on the same host") << "first" << true;
}

void NetworkRedirectTest::download_credentialsStayWithTheirOrigin()
{
    QFETCH(QString, target);
    QFETCH(bool, credentialsArrive);

    // A 2048-byte payload is written into the chosen server's root, where it is served under
    // /files/; the downloaded file is compared against it byte for byte.
    const QByteArray image(2048, 'i');
    QVERIFY(writeFile(QDir(server(target).rootDir()).filePath("apple.png"), image));
    const QString dest = QDir(TestPaths::testRoot()).filePath(QStringLiteral("images/apple.png"));
    // Any file left by an earlier row is removed, so the later read proves this run wrote it.
    QFile::remove(dest);

    CallableRecorder recorder;
    NetworkParams *params = Network::sharedInstance()->get(
            redirectTo(server(target).url(QStringLiteral("/files/apple.png"))));
    QVERIFY(runToFinish(withCredentials(params)->toDownload(dest, false), recorder));
    QCOMPARE(recorder.milestones(), (QStringList{"start", "success", "finish"}));
    QFile file(dest);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), image);

    LoopbackHttpServer &host = server(target);
    QCOMPARE(host.requestCount("/files/apple.png"), 1);
    QCOMPARE(host.lastRequestHeader("/files/apple.png", "X-Station"), QStringLiteral("7"));
    // The three credential headers must all be absent after a cross-port hop and all present after
    // a same-port hop, while X-Station arrives in both.
    for (const char *header : {"Authorization", "Cookie", "Proxy-Authorization"})
        QCOMPARE(host.lastRequestHeader("/files/apple.png", header).isEmpty(), !credentialsArrive);
}

QTEST_GUILESS_MAIN(NetworkRedirectTest)
#include "tst_network_redirect.moc"
