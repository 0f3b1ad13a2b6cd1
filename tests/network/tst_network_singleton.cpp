/*
 * Checks the Network singleton and its response cache. The shared instance must be the one QML
 * sees, and it has no parent. A new instance starts from fixed defaults, and each property signals
 * only on a real change. The request factories must stamp the right method and body kind into the
 * NetworkParams data and parent each request to the shared instance. The cache tests call
 * setCacheDir and then go through responseCache(), which keeps one file per key holding base64 of
 * UTF-8 text, creates folders on demand and logs a failed write. Tests that need their own state
 * build a local Network(nullptr) instead of touching the shared one.
 */
#include "network/network.h"
#include "network/networkparams.h"
#include "network/networktype.h"
#include "networktestsupport.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// QtTest runs these slots in declaration order, and each _data slot feeds rows to the slot with
// the same name minus that suffix.
class NetworkSingletonTest : public QObject
{
    Q_OBJECT

private slots:
    void sharedInstance_isTheQmlSingleton();
    void cacheModeTypes_areKnownByName();
    void qmlSingleton_isTheSharedInstanceAndOutlivesTheEngine();
    void defaultsWithoutRequests();
    void setter_emitsOnlyWhenValueChanges_data();
    void setter_emitsOnlyWhenValueChanges();
    void cacheDir_isNetworkFolderUnderCacheLocation();
    void reachability_countsLocalSiteAndOnlineAsOnline_data();
    void reachability_countsLocalSiteAndOnlineAsOnline();
    void online_followsTheReachabilityBackEnd();
    void factory_setsMethodBodyKindAndParent_data();
    void factory_setsMethodBodyKindAndParent();
    void factory_keepsUrlExactlyAndMakesDistinctObjects();
    void cacheFilePath_createsMissingFolders();
    void cacheFiles_holdBase64OfUtf8Text();
    void cacheWriteFailure_isLoggedAndReported();
    void readCache_missingFileReadsEmptyAndBadBase64IsDecodedLeniently();
};

// Creating an object that imports the module runs its type registration. After that, both type
// names must resolve, and the enum must resolve to the same metatype as the C++ type, so QML and
// C++ agree on CacheMode.
void NetworkSingletonTest::cacheModeTypes_areKnownByName()
{
    // Importing the module runs its registration.
    QQmlEngine engine;
    // The import resolves only if the module is found under the resource path qrc:/qt/qml.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import Tarvos\nimport QtQml\nQtObject {}", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    QVERIFY(QMetaType::fromName("NetworkType").isValid());
    const QMetaType cacheMode = QMetaType::fromName("NetworkType::CacheMode");
    QVERIFY(cacheMode.isValid());
    QCOMPARE(cacheMode, QMetaType::fromType<NetworkType::CacheMode>());
}

void NetworkSingletonTest::sharedInstance_isTheQmlSingleton()
{
    Network *network = Network::sharedInstance();
    QVERIFY(network);
    // Repeated calls and the QML factory create(nullptr, nullptr) must all return the same
    // pointer, and the instance has no QObject parent that could delete it.
    QCOMPARE(Network::sharedInstance(), network);
    QCOMPARE(Network::create(nullptr, nullptr), network);
    QVERIFY(!network->parent());
}

void NetworkSingletonTest::qmlSingleton_isTheSharedInstanceAndOutlivesTheEngine()
{
    // A QPointer becomes null when its object is destroyed, so the check after the scope tells
    // whether the engine deleted the singleton it exposed.
    QPointer<Network> shared = Network::sharedInstance();
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Tarvos\nQtObject { property QtObject network: Network }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The property bound to the Network singleton in QML must be the very pointer that
        // sharedInstance() returned.
        QCOMPARE(object->property("network").value<QObject *>(), shared.data());
    }
    QVERIFY(!shared.isNull());
}

void NetworkSingletonTest::defaultsWithoutRequests()
{
    // A local instance keeps these default checks apart from any state held by the shared
    // instance.
    Network fresh(nullptr);
    QCOMPARE(fresh.timeout(), 5000);
    QCOMPARE(fresh.retry(), 3);
    QCOMPARE(fresh.openLog(), false);
}

void NetworkSingletonTest::setter_emitsOnlyWhenValueChanges_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("changed");
    // Each row's initial value equals the default checked in defaultsWithoutRequests, so writing
    // it must emit nothing, while the changed value differs from it.
    QTest::newRow("timeout") << QByteArray("timeout") << QVariant(5000) << QVariant(6000);
    QTest::newRow("retry") << QByteArray("retry") << QVariant(3) << QVariant(1);
    QTest::newRow("openLog") << QByteArray("openLog") << QVariant(false) << QVariant(true);
    // The cacheDir default depends on the platform cache location, so it is read from a throwaway
    // instance, and the changed value only appends a suffix to it.
    const QString cacheDir = Network(nullptr).cacheDir();
    QTest::newRow("cacheDir") << QByteArray("cacheDir") << QVariant(cacheDir)
                              << QVariant(cacheDir + QStringLiteral("-other"));
}

void NetworkSingletonTest::setter_emitsOnlyWhenValueChanges()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, changed);
    Network network(nullptr);
    // The property is looked up by name, so one body drives every row. An unknown name would give
    // index -1 and an invalid QMetaProperty.
    const QMetaProperty meta =
        network.metaObject()->property(network.metaObject()->indexOfProperty(property));
    // The spy counts emissions of the property's NOTIFY signal.
    QSignalSpy spy(&network, meta.notifySignal());

    // Sequence: the current value emits 0 signals, a new value emits exactly 1 and reads back, and
    // repeating that new value leaves the count at 1.
    QVERIFY(meta.write(&network, initial));
    QCOMPARE(spy.count(), 0);
    QVERIFY(meta.write(&network, changed));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(meta.read(&network), changed);
    QVERIFY(meta.write(&network, changed));
    QCOMPARE(spy.count(), 1);
}

void NetworkSingletonTest::cacheDir_isNetworkFolderUnderCacheLocation()
{
    // Expected result: the platform's writable cache location with a folder named network
    // appended.
    const QString expected =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath("network");
    QCOMPARE(Network(nullptr).cacheDir(), expected);
    // QDir::filePath joins with '/', so the comparison above also requires the Network path to use
    // forward slashes.
    QVERIFY(!expected.contains(QLatin1Char('\\')));
}

void NetworkSingletonTest::reachability_countsLocalSiteAndOnlineAsOnline_data()
{
    using R = QNetworkInformation::Reachability;
    QTest::addColumn<R>("reachability");
    QTest::addColumn<bool>("online");
    // Unknown and Disconnected count as offline, while Local, Site and Online all count as
    // reachable.
    QTest::newRow("unknown") << R::Unknown << false;
    QTest::newRow("disconnected") << R::Disconnected << false;
    QTest::newRow("local") << R::Local << true;
    QTest::newRow("site") << R::Site << true;
    QTest::newRow("online") << R::Online << true;
}

void NetworkSingletonTest::reachability_countsLocalSiteAndOnlineAsOnline()
{
    QFETCH(QNetworkInformation::Reachability, reachability);
    QFETCH(bool, online);
    QCOMPARE(Network::isReachable(reachability), online);
}

void NetworkSingletonTest::online_followsTheReachabilityBackEnd()
{
    Network network(nullptr);
    QNetworkInformation *information = QNetworkInformation::instance();
    // With no QNetworkInformation back end, online() must report true. With one, it must match
    // isReachable for the current reachability.
    const bool expected = information ? Network::isReachable(information->reachability()) : true;
    QCOMPARE(network.online(), expected);
}

void NetworkSingletonTest::factory_setsMethodBodyKindAndParent_data()
{
    QTest::addColumn<QByteArray>("factory");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("bodyKind");
    // Verb index i maps to method code i + 2, after get (0) and head (1): post is 2, put 3, patch
    // 4 and delete 5.
    const char *verbs[] = {"post", "put", "patch", "delete"};
    QTest::newRow("get") << QByteArray("get") << 0 << 0;
    QTest::newRow("head") << QByteArray("head") << 1 << 0;
    // Body kinds: Form 1, Json 2, JsonArray 3, Body 4, with 0 for get and head. The loops make 16
    // rows on top of the two above, so patchJson, for example, expects method 4 and bodyKind 2.
    const struct { const char *suffix; int kind; } kinds[] = {
        {"Body", 4}, {"Form", 1}, {"Json", 2}, {"JsonArray", 3}};
    for (const auto &kind : kinds) {
        for (int i = 0; i < 4; ++i) {
            const QByteArray name = QByteArray(verbs[i]) + kind.suffix;
            QTest::newRow(name.constData()) << name << i + 2 << kind.kind;
        }
    }
}

void NetworkSingletonTest::factory_setsMethodBodyKindAndParent()
{
    QFETCH(QByteArray, factory);
    QFETCH(int, method);
    QFETCH(int, bodyKind);
    Network *network = Network::sharedInstance();
    NetworkParams *params = NetworkTestSupport::makeRequest(factory, QStringLiteral("http://h/x"));
    QVERIFY(params);
    // Every factory parents the new request to the shared instance, which is why the test deletes
    // it itself at the end.
    QCOMPARE(params->parent(), network);
    const NetworkRequestData data = params->data();
    QCOMPARE(data.method, method);
    QCOMPARE(data.bodyKind, bodyKind);
    QCOMPARE(data.url, QStringLiteral("http://h/x"));
    // A new request holds -1 for timeout and retry rather than the Network defaults of 5000 and 3.
    // It also starts with NoCache and download off.
    QCOMPARE(data.timeout, -1);
    QCOMPARE(data.retry, -1);
    QCOMPARE(data.cacheMode, NetworkType::NoCache);
    QVERIFY(!data.download);
    delete params;
}

void NetworkSingletonTest::factory_keepsUrlExactlyAndMakesDistinctObjects()
{
    Network *network = Network::sharedInstance();
    // The URL has leading and trailing spaces, and the stored url must keep them, so creating a
    // request neither trims nor normalises the URL.
    NetworkParams *first = network->get(QStringLiteral("  http://h/a "));
    NetworkParams *second = network->get(QStringLiteral("  http://h/a "));
    // Two calls with the same URL give two separate objects, both children of the shared instance,
    // so no request is reused per URL.
    QVERIFY(first != second);
    QCOMPARE(first->data().url, QStringLiteral("  http://h/a "));
    QVERIFY(network->children().contains(first));
    QVERIFY(network->children().contains(second));
    delete first;
    delete second;
}

void NetworkSingletonTest::cacheFilePath_createsMissingFolders()
{
    Network network(nullptr);
    const QString folder = QDir::temp().filePath(QStringLiteral("a/b/network"));
    // setCacheDir only records the path. The folder appears once filePath is asked for a key, and
    // the returned path is absolute.
    network.setCacheDir(folder);
    QVERIFY(!QDir(folder).exists());
    QCOMPARE(network.responseCache().filePath(QStringLiteral("k")), QDir(folder).absoluteFilePath("k"));
    QVERIFY(QDir(folder).exists());
}

void NetworkSingletonTest::cacheFiles_holdBase64OfUtf8Text()
{
    Network network(nullptr);
    network.setCacheDir(QDir::temp().filePath(QStringLiteral("form")));
    // Non-ASCII text pins the format to base64 of the UTF-8 bytes rather than of another encoding.
    const QString text = QStringLiteral("称重 ok");
    network.responseCache().write(QStringLiteral("key"), text);
    QFile file(network.responseCache().filePath(QStringLiteral("key")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw file bytes are compared, so the on-disk format is fixed, not just the round trip.
    QCOMPARE(file.readAll(), text.toUtf8().toBase64());
    QVERIFY(network.responseCache().contains(QStringLiteral("key")));
    QCOMPARE(network.responseCache().read(QStringLiteral("key")), text);

    // A second write to the same key replaces the file's content.
    network.responseCache().write(QStringLiteral("key"), QStringLiteral("new"));
    QCOMPARE(network.responseCache().read(QStringLiteral("key")), QStringLiteral("new"));
}

void NetworkSingletonTest::cacheWriteFailure_isLoggedAndReported()
{
    Network network(nullptr);
    network.setCacheDir(QDir::temp().filePath(QStringLiteral("unwritable")));
    const ResponseCache cache = network.responseCache();
    // A folder where the key's file should be: no file can replace it.
    QVERIFY(QDir().mkpath(cache.filePath(QStringLiteral("key"))));
    // ignoreMessage fails the test if no matching warning is logged. The pattern needs the prefix
    // at the start and a path ending in unwritable/key.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^ResponseCache: writing .*/unwritable/key failed")));
    // write returns false on this failure and leaves the blocking folder in place.
    QVERIFY(!cache.write(QStringLiteral("key"), QStringLiteral("answer")));
    QVERIFY(QFileInfo(cache.filePath(QStringLiteral("key"))).isDir());

    // One failed key does not disable the cache: another key in the same folder still writes and
    // reads back.
    QVERIFY(cache.write(QStringLiteral("other"), QStringLiteral("answer")));
    QCOMPARE(cache.read(QStringLiteral("other")), QStringLiteral("answer"));
}

void NetworkSingletonTest::readCache_missingFileReadsEmptyAndBadBase64IsDecodedLeniently()
{
    Network network(nullptr);
    network.setCacheDir(QDir::temp().filePath(QStringLiteral("lenient")));
    // A missing key is reported as absent and reads as an empty QString, not as an error.
    QVERIFY(!network.responseCache().contains(QStringLiteral("none")));
    QCOMPARE(network.responseCache().read(QStringLiteral("none")), QString());
    QFile file(network.responseCache().filePath(QStringLiteral("bad")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is written directly, bypassing write(), with characters outside the base64
    // alphabet, a newline and a stray padding sign. read must still decode it to the expected text
    // rather than return empty.
    file.write("b2s*\n=");
    file.close();
    QCOMPARE(network.responseCache().read(QStringLiteral("bad")), QStringLiteral("ok"));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough for the QML engine
// used above.
QTEST_GUILESS_MAIN(NetworkSingletonTest)
#include "tst_network_singleton.moc"
