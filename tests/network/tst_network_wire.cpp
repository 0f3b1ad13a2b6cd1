/*
 * Sends real requests from Network to a LoopbackHttpServer and checks what arrived, using the echo
 * that the server returns to the success callback. Each test builds a NetworkParams from a factory
 * and adds fields, headers, query items or files. runToFinish then drives the request to its end
 * while a CallableRecorder logs each callback name and its arguments in order. init resets the
 * server and calls resetNetwork before every test, so recorded requests from one test are not seen
 * by the next.
 */
#include "callablerecorder.h"
#include "loopbackhttpserver.h"
#include "network/network.h"
#include "network/networkparams.h"
#include "networktestsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

using namespace NetworkTestSupport;

// What goes out on the wire: bodies of each kind, headers, query and HEAD.
class NetworkWireTest : public QObject
{
    Q_OBJECT

private slots:
    // The server is started once for the whole test case.
    void initTestCase();
    void init();

    void body_ofEachKindArrivesAsBuilt_data();
    void body_ofEachKindArrivesAsBuilt();
    void multipartForm_sendsFieldsThenFilesAndSkipsUnreadableFiles();
    void uploadProgress_onlyForMultipartAndNeverZero();
    void headers_followTheContentTypeAndUserAgentRules_data();
    void headers_followTheContentTypeAndUserAgentRules();
    void query_isAppendedInKeyOrderAfterTheUrlsOwn();
    void head_reportsResponseHeadersSortedByName();
    void head_errorCarriesResponseHeadersToo();

private:
    // Returns the echo only when the request ran to its end and the success callback fired.
    // Otherwise it returns an empty object, so the field checks fail on empty values.
    QJsonObject send(NetworkParams *params);

    // Reset before each test by init.
    LoopbackHttpServer m_server;
};

void NetworkWireTest::initTestCase()
{
    QVERIFY(m_server.start());
}

void NetworkWireTest::init()
{
    QVERIFY(m_server.reset());
    resetNetwork();
}

QJsonObject NetworkWireTest::send(NetworkParams *params)
{
    CallableRecorder recorder;
    if (!runToFinish(params, recorder) || !recorder.names().contains("success"))
        return {};
    return echoOf(recorder);
}

void NetworkWireTest::body_ofEachKindArrivesAsBuilt_data()
{
    QTest::addColumn<QByteArray>("factory");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("rawBody");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("expectedBody");
    QTest::addColumn<QString>("contentType");

    // QVariantMap iterates in key order, so the test body adds a before b. The expected
    // url-encoded body keeps the space in the value as a literal space.
    const QVariantMap form{{"b", 2}, {"a", "x y"}};
    const QVariantMap json{{"b", "x"}, {"a", 1}, {"c", QVariantList{1, "two"}}};
    const QString urlEncoded = QStringLiteral("application/x-www-form-urlencoded");
    const QString jsonType = QStringLiteral("application/json;charset=utf-8");
    QTest::newRow("url-encoded form") << QByteArray("postForm") << form << QString() << "POST"
                                      << "a=x y&b=2" << urlEncoded;
    QTest::newRow("empty form") << QByteArray("putForm") << QVariantMap() << QString() << "PUT"
                                << "" << urlEncoded;
    QTest::newRow("json object") << QByteArray("patchJson") << json << QString() << "PATCH"
                                 << R"({"a":1,"b":"x","c":[1,"two"]})" << jsonType;
    // For JsonArray each added field becomes its own one-member object, in the order added, so
    // {"a":1} comes before {"b":"x"}.
    QTest::newRow("json array") << QByteArray("postJsonArray") << QVariantMap{{"b", "x"}, {"a", 1}}
                                << QString() << "POST" << R"([{"a":1},{"b":"x"}])" << jsonType;
    // DELETE also carries a JSON body.
    QTest::newRow("delete json") << QByteArray("deleteJson") << QVariantMap{{"id", 7}} << QString()
                                 << "DELETE" << R"({"id":7})" << jsonType;
    // A raw body goes out as UTF-8 with a text/plain type. GET sends no body and no Content-Type,
    // so the echoed list is empty and value(0) gives an empty string.
    QTest::newRow("raw body") << QByteArray("putBody") << QVariantMap() << QStringLiteral("称重 raw")
                              << "PUT" << QStringLiteral("称重 raw") << "text/plain;charset=utf-8";
    QTest::newRow("get") << QByteArray("get") << QVariantMap() << QString() << "GET" << "" << "";
}

void NetworkWireTest::body_ofEachKindArrivesAsBuilt()
{
    QFETCH(QByteArray, factory);
    QFETCH(QVariantMap, params);
    QFETCH(QString, rawBody);
    QFETCH(QString, method);
    QFETCH(QString, expectedBody);
    QFETCH(QString, contentType);

    NetworkParams *request = makeRequest(factory, m_server.url("/echo"));
    QVERIFY(request);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        request->add(it.key(), it.value());
    // setBody is called only for the row that has a raw body.
    if (!rawBody.isEmpty())
        request->setBody(rawBody);
    const QJsonObject echo = send(request);
    QCOMPARE(echo.value("method").toString(), method);
    QCOMPARE(echo.value("body").toString(), expectedBody);
    QCOMPARE(echoedHeader(echo, "Content-Type").value(0), contentType);
}

void NetworkWireTest::multipartForm_sendsFieldsThenFilesAndSkipsUnreadableFiles()
{
    const QString path = QDir::temp().filePath(QStringLiteral("label.txt"));
    QVERIFY(writeFile(path, "file content\n"));

    NetworkParams *params = Network::sharedInstance()->postForm(m_server.url("/echo"));
    // name is added before count, yet the body must hold count first, so fields go out ordered by
    // name rather than by add order, with files after every field. The file that cannot be read is
    // dropped without a trace.
    params->add("name", QStringLiteral("称重"))->add("count", 3)->addFile("upload", path)
        ->addFile("absent", "/no/such/file");
    const QJsonObject echo = send(params);
    const QString contentType = echoedHeader(echo, "Content-Type").value(0);
    QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), qPrintable(contentType));
    // The multipart body is compared as bytes decoded from the echo's bodyBase64 field.
    const QByteArray body = QByteArray::fromBase64(echo.value("bodyBase64").toString().toLatin1());

    // Each part is matched by its disposition line, the blank line, its content and the closing
    // CRLF. Boundaries are left out because their text is not known to the test.
    const QByteArray countPart = "Content-Disposition: form-data; name=\"count\"\r\n\r\n3\r\n";
    const QByteArray namePart =
        "Content-Disposition: form-data; name=\"name\"\r\n\r\n" + QStringLiteral("称重").toUtf8() + "\r\n";
    const QByteArray filePart = "Content-Disposition: form-data; name=\"upload\"; "
                                "filename=\"label.txt\"\r\n\r\nfile content\n\r\n";
    QVERIFY(body.contains(countPart));
    QVERIFY(body.contains(namePart));
    QVERIFY(body.contains(filePart));
    QVERIFY(body.indexOf(countPart) < body.indexOf(namePart));
    QVERIFY(body.indexOf(namePart) < body.indexOf(filePart));
    QVERIFY(!body.contains("absent"));
    QVERIFY(!body.contains("Content-Type:")); // no part carries a type
}

void NetworkWireTest::uploadProgress_onlyForMultipartAndNeverZero()
{
    const QString path = QDir::temp().filePath(QStringLiteral("big.bin"));
    // A 512 KiB file (524288 bytes) is uploaded as multipart.
    QVERIFY(writeFile(path, QByteArray(512 * 1024, 'u')));

    CallableRecorder multipart;
    QVERIFY(runToFinish(Network::sharedInstance()->postForm(m_server.url("/echo"))->addFile("f", path),
                        multipart));
    const QStringList names = multipart.names();
    QVERIFY(names.contains("uploadProgress"));
    // Every progress call must come after start and before success.
    QVERIFY(names.indexOf("uploadProgress") > names.indexOf("start"));
    QVERIFY(names.lastIndexOf("uploadProgress") < names.indexOf("success"));
    for (const CallableRecorder::Entry &entry : multipart.entries()) {
        if (entry.name == "uploadProgress") {
            // No progress call may carry 0 in either of its first two arguments.
            QVERIFY(entry.arguments.at(0).toLongLong() != 0);
            QVERIFY(entry.arguments.at(1).toLongLong() != 0);
        }
    }

    CallableRecorder plain;
    // A raw body of the same size reports no progress: the recorded sequence is exactly start,
    // success, finish.
    QVERIFY(runToFinish(Network::sharedInstance()->postBody(m_server.url("/echo"))
                            ->setBody(QString(512 * 1024, 'b')),
                        plain));
    QCOMPARE(plain.names(), (QStringList{"start", "success", "finish"}));
}

void NetworkWireTest::headers_followTheContentTypeAndUserAgentRules_data()
{
    QTest::addColumn<QByteArray>("factory");
    QTest::addColumn<QVariantMap>("headers");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("expected");

    // The default agent is a fixed prefix followed by the application's name and version joined by
    // '/'.
    const QString defaultAgent = QStringLiteral("Mozilla/5.0 %1/%2")
                                     .arg(QCoreApplication::applicationName(),
                                          QCoreApplication::applicationVersion());
    const QVariantMap xml{{"Content-Type", "application/xml"}};
    QTest::newRow("default user agent") << QByteArray("get") << QVariantMap() << "User-Agent"
                                        << QStringList{defaultAgent};
    QTest::newRow("own user agent") << QByteArray("get") << QVariantMap{{"User-Agent", "Scale/2"}}
                                    << "User-Agent" << QStringList{"Scale/2"};
    // A lower-case header name still replaces the default agent, so names match without regard to
    // case.
    QTest::newRow("own user agent, lower case")
        << QByteArray("get") << QVariantMap{{"user-agent", "Scale/3"}} << "User-Agent"
        << QStringList{"Scale/3"};
    // A raw body and GET keep a caller's Content-Type, while json, json array and form bodies
    // overwrite it with their own.
    QTest::newRow("raw body keeps own type") << QByteArray("postBody") << xml << "Content-Type"
                                             << QStringList{"application/xml"};
    QTest::newRow("json replaces own type") << QByteArray("postJson") << xml << "Content-Type"
                                            << QStringList{"application/json;charset=utf-8"};
    QTest::newRow("json array replaces own type")
        << QByteArray("postJsonArray") << xml << "Content-Type"
        << QStringList{"application/json;charset=utf-8"};
    QTest::newRow("form replaces own type") << QByteArray("postForm") << xml << "Content-Type"
                                            << QStringList{"application/x-www-form-urlencoded"};
    QTest::newRow("get keeps own type") << QByteArray("get") << xml << "Content-Type"
                                        << QStringList{"application/xml"};
    // A non-string header value is sent as its text, so 5 goes out as "5".
    QTest::newRow("value as text") << QByteArray("get") << QVariantMap{{"X-Count", 5}} << "X-Count"
                                   << QStringList{"5"};
}

void NetworkWireTest::headers_followTheContentTypeAndUserAgentRules()
{
    QFETCH(QByteArray, factory);
    QFETCH(QVariantMap, headers);
    QFETCH(QString, header);
    QFETCH(QStringList, expected);

    NetworkParams *request = makeRequest(factory, m_server.url("/echo"));
    QVERIFY(request);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request->addHeader(it.key(), it.value());
    // The whole list is compared, so the header must appear exactly once, with no default sent
    // next to the caller's value.
    QCOMPARE(echoedHeader(send(request), header), expected);
}

void NetworkWireTest::query_isAppendedInKeyOrderAfterTheUrlsOwn()
{
    NetworkParams *params = Network::sharedInstance()->get(m_server.url("/echo?own=1"));
    // The URL already carries own=1. Added items follow it sorted by key, so a comes before b even
    // though b was added first. 'x y&z' is percent-encoded as x%20y%26z so its '&' cannot split
    // the query.
    params->addQuery("b", 2)->addQuery("a", "x y&z");
    QCOMPARE(send(params).value("query").toString(), QStringLiteral("own=1&a=x%20y%26z&b=2"));
}

void NetworkWireTest::head_reportsResponseHeadersSortedByName()
{
    // 1234 bytes are served as a file so that Content-Length has a known value.
    QVERIFY(writeFile(QDir(m_server.rootDir()).filePath("head.bin"), QByteArray(1234, 'h')));

    CallableRecorder recorder;
    QVERIFY(runToFinish(Network::sharedInstance()->head(m_server.url("/files/head.bin")), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "success", "finish"}));
    // The success argument of a HEAD request is the response headers as JSON text.
    const QString result = recorder.argumentsOf("success").value(0).toString();
    const QJsonObject headers = QJsonDocument::fromJson(result.toUtf8()).object();
    QCOMPARE(headers.value("Content-Length").toString(), QStringLiteral("1234"));
    QCOMPARE(headers.value("Accept-Ranges").toString(), QStringLiteral("bytes"));
    QVERIFY(headers.contains("ETag"));
    QVERIFY(headers.contains("Server"));
    QVERIFY(headers.contains("Date"));
    QStringList order;
    // Member names are read from the raw text in written order, because QJsonObject keeps its keys
    // sorted and would hide the order actually produced.
    const QRegularExpression member(QStringLiteral("\"([^\"]+)\":\""));
    for (auto it = member.globalMatch(result); it.hasNext();)
        order.append(it.next().captured(1));
    QStringList sorted = order;
    sorted.sort(Qt::CaseSensitive);
    QCOMPARE(order, sorted);
    // An equal count shows that the regex found every member, which also means every value is a
    // string.
    QCOMPARE(order.size(), headers.size());
    QVERIFY(!result.contains(QStringLiteral("\": "))); // compact
    // The server must have seen a real HEAD request.
    QCOMPARE(m_server.lastRequest("/files/head.bin").value("method").toString(), QStringLiteral("HEAD"));
}

void NetworkWireTest::head_errorCarriesResponseHeadersToo()
{
    CallableRecorder recorder;
    // A 404 ends in the error callback, and its third argument carries the response headers as
    // JSON, here with Content-Length 10.
    QVERIFY(runToFinish(Network::sharedInstance()->head(m_server.url("/status/404"))->setRetry(1),
                        recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    const QJsonObject headers = QJsonDocument::fromJson(
        recorder.argumentsOf("error").value(2).toString().toUtf8()).object();
    QCOMPARE(headers.value("Content-Length").toString(), QStringLiteral("10"));
}

QTEST_GUILESS_MAIN(NetworkWireTest)
#include "tst_network_wire.moc"
