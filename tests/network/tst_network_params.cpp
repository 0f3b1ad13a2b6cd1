/*
 * Checks NetworkParams and DownloadResumeInfo without any server. It covers the defaults of a bare
 * params object, how added values are stored, how per-request timeout, retry and log switches fall
 * back to the shared Network's settings, and which parts of a request enter its cache key. The key
 * is the hex SHA-256 of data().description(), a compact JSON with sorted keys, and keyOf
 * recomputes it for comparison. Tests that change settings on Network::sharedInstance() write
 * fixed values back at the end, because that instance outlives each test.
 */
#include "network/downloadresumeinfo.h"
#include "network/network.h"
#include "network/networkparams.h"

#include <QCryptographicHash>
#include <QJSEngine>
#include <QtTest>

// The request description: builder rules, fall-backs and cache keys.
class NetworkParamsTest : public QObject
{
    Q_OBJECT

private slots:
    void qmlDeclaredRequest_isGetWithRawBody();
    void scriptValues_becomePlainListsAndMaps();
    void sameKeyTwice_keepsTheLaterValue();
    void effectiveTimeoutAndRetry_onlyMinusOneTakesTheDefault_data();
    void effectiveTimeoutAndRetry_onlyMinusOneTakesTheDefault();
    void effectiveOpenLog_readsSwitchValues_data();
    void effectiveOpenLog_readsSwitchValues();
    void toDownload_pathOnlyMeansReplaceAndLastCallWins();
    void cacheKey_ofPlainGetIsHashOfItsDescription();
    void cacheKey_downloadAddsItsTarget();
    void cacheKey_ignoresRunSettings_data();
    void cacheKey_ignoresRunSettings();
    void cacheKey_ignoresOrderOfEntries();
    void cacheKey_distinguishesQueryInUrlFromAddedQuery();
    void resumeRecord_keepsSizesBeyond2GiB();
    void resumeRecord_onlyAKnownLengthMakesAFileComplete_data();
    void resumeRecord_onlyAKnownLengthMakesAFileComplete();

private:
    // Hex SHA-256 of a description: 32 bytes give the 64 hex characters that cacheKey is compared
    // against.
    static QByteArray keyOf(const QByteArray &description)
    {
        return QCryptographicHash::hash(description, QCryptographicHash::Sha256).toHex();
    }
};

void NetworkParamsTest::qmlDeclaredRequest_isGetWithRawBody()
{
    NetworkParams params;
    const NetworkRequestData data = params.data();
    // A params built without arguments is a GET with the Body kind, no URL and TLS verification
    // on.
    QCOMPARE(data.method, int(NetworkMethod::Get));
    QCOMPARE(data.bodyKind, int(NetworkBodyKind::Body));
    QCOMPARE(data.url, QString());
    QCOMPARE(data.verifyTls, true);
}

void NetworkParamsTest::scriptValues_becomePlainListsAndMaps()
{
    QJSEngine engine;
    NetworkParams params;
    // JS arrays and objects must be converted so that param holds QVariantList and QVariantMap
    // down to nested levels; a QStringList also becomes a QVariantList.
    params.add(QStringLiteral("list"), QVariant::fromValue(engine.evaluate("['a', 'b']")));
    params.add(QStringLiteral("object"),
               QVariant::fromValue(engine.evaluate("({member: [1, {deep: ['x']}]})")));
    params.add(QStringLiteral("texts"), QStringList{QStringLiteral("t")});

    const QVariantMap param = params.data().param;
    QCOMPARE(param.value("list").typeId(), QMetaType::QVariantList);
    QCOMPARE(param.value("list").toList(), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    const QVariantMap object = param.value("object").toMap();
    const QVariantList member = object.value("member").toList();
    QCOMPARE(member.size(), 2);
    QCOMPARE(member.at(1).toMap().value("deep").typeId(), QMetaType::QVariantList);
    QCOMPARE(param.value("texts").typeId(), QMetaType::QVariantList);

    // Nothing of the script engine is left anywhere in the stored values.
    const std::function<bool(const QVariant &)> plain = [&](const QVariant &value) {
        if (value.metaType() == QMetaType::fromType<QJSValue>())
            return false;
        if (value.typeId() == QMetaType::QVariantList) {
            const QVariantList list = value.toList();
            return std::all_of(list.cbegin(), list.cend(), plain);
        }
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            return std::all_of(map.cbegin(), map.cend(), plain);
        }
        return true;
    };
    QVERIFY(std::all_of(param.cbegin(), param.cend(), plain));
}

void NetworkParamsTest::sameKeyTwice_keepsTheLaterValue()
{
    NetworkParams params;
    // Adding k twice replaces the first value rather than keeping both.
    params.addQuery(QStringLiteral("k"), 1)->addQuery(QStringLiteral("k"), 2);
    QCOMPARE(params.data().query, (QVariantMap{{QStringLiteral("k"), 2}}));
}

void NetworkParamsTest::effectiveTimeoutAndRetry_onlyMinusOneTakesTheDefault_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<bool>("takesDefault");
    // Only -1 means take the network default; 0 and other negatives such as -5 are kept as given.
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-5") << -5 << false;
    QTest::newRow("8000") << 8000 << false;
}

void NetworkParamsTest::effectiveTimeoutAndRetry_onlyMinusOneTakesTheDefault()
{
    QFETCH(int, own);
    QFETCH(bool, takesDefault);
    Network *network = Network::sharedInstance();
    NetworkParams params;
    params.setTimeout(own)->setRetry(own);
    network->setTimeout(1234);
    network->setRetry(7);
    QCOMPARE(params.effectiveTimeout(), takesDefault ? 1234 : own);
    QCOMPARE(params.effectiveRetry(), takesDefault ? 7 : own);
    // The default is read when needed, not when the builder ran.
    network->setTimeout(4321);
    QCOMPARE(params.effectiveTimeout(), takesDefault ? 4321 : own);
    // Writes fixed values back so the shared instance does not keep 1234, 4321 or 7 for later
    // tests.
    network->setTimeout(5000);
    network->setRetry(3);
}

void NetworkParamsTest::effectiveOpenLog_readsSwitchValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("networkDefault");
    QTest::addColumn<bool>("logs");
    // Unset or null takes the network default. false, 'false', 'FALSE', '0', empty text and 0 turn
    // logging off. true, 2 and 'yes' turn it on.
    QTest::newRow("unset, default on") << QVariant() << true << true;
    QTest::newRow("unset, default off") << QVariant() << false << false;
    QTest::newRow("null, default on") << QVariant::fromValue(nullptr) << true << true;
    QTest::newRow("false overrides on") << QVariant(false) << true << false;
    QTest::newRow("text false") << QVariant(QStringLiteral("false")) << true << false;
    QTest::newRow("text FALSE") << QVariant(QStringLiteral("FALSE")) << true << false;
    QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << true << false;
    QTest::newRow("empty text") << QVariant(QString()) << true << false;
    QTest::newRow("number 0") << QVariant(0) << true << false;
    QTest::newRow("true overrides off") << QVariant(true) << false << true;
    QTest::newRow("number 2") << QVariant(2) << false << true;
    QTest::newRow("text yes") << QVariant(QStringLiteral("yes")) << false << true;
}

void NetworkParamsTest::effectiveOpenLog_readsSwitchValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, networkDefault);
    QFETCH(bool, logs);
    Network::sharedInstance()->setOpenLog(networkDefault);
    NetworkParams params;
    params.openLog(value);
    QCOMPARE(params.effectiveOpenLog(), logs);
    // Switches the shared default off again so later tests do not inherit it.
    Network::sharedInstance()->setOpenLog(false);
}

void NetworkParamsTest::toDownload_pathOnlyMeansReplaceAndLastCallWins()
{
    NetworkParams params;
    // A path alone sets append false. Each call adds its own DownloadParam child and both stay,
    // but data() reflects the last call.
    params.toDownload(QStringLiteral("/tmp/first"), true)->toDownload(QStringLiteral("/tmp/second"));
    const NetworkRequestData data = params.data();
    QVERIFY(data.download);
    QCOMPARE(data.download->destPath, QStringLiteral("/tmp/second"));
    QCOMPARE(data.download->append, false);
    QCOMPARE(params.findChildren<DownloadParam *>().size(), 2);
}

void NetworkParamsTest::cacheKey_ofPlainGetIsHashOfItsDescription()
{
    NetworkParams *params = Network::sharedInstance()->get(QStringLiteral("x"));
    // Empty members are still written, keys appear in sorted order, and the cache key is the hash
    // of exactly these bytes.
    const QByteArray description =
        R"({"body":"","file":{},"header":{},"method":"GET","param":{},"query":{},"url":"x"})";
    QCOMPARE(params->data().description(), description);
    QCOMPARE(params->data().cacheKey().toLatin1(), keyOf(description));
    QCOMPARE(params->data().cacheKey().size(), 64);
    delete params;
}

void NetworkParamsTest::cacheKey_downloadAddsItsTarget()
{
    NetworkParams *params = Network::sharedInstance()->get(QStringLiteral("x"));
    const QString plainKey = params->data().cacheKey();
    params->toDownload(QStringLiteral("/d/f.bin"), true);
    // The target enters the description as a download member, so the same URL downloaded to
    // another path or with another append flag gets its own key and record.
    QCOMPARE(params->data().description(),
             QByteArray(R"({"body":"","download":{"append":true,"destPath":"/d/f.bin"},)"
                        R"("file":{},"header":{},"method":"GET","param":{},"query":{},"url":"x"})"));
    QVERIFY(params->data().cacheKey() != plainKey);
    delete params;
}

void NetworkParamsTest::cacheKey_ignoresRunSettings_data()
{
    // Each row names a setting that changes how the request runs, not what it asks for.
    QTest::addColumn<QByteArray>("setting");
    QTest::newRow("timeout") << QByteArray("timeout");
    QTest::newRow("retry") << QByteArray("retry");
    QTest::newRow("verifyTls") << QByteArray("verifyTls");
    QTest::newRow("cacheMode") << QByteArray("cacheMode");
    QTest::newRow("openLog") << QByteArray("openLog");
    QTest::newRow("bind") << QByteArray("bind");
}

void NetworkParamsTest::cacheKey_ignoresRunSettings()
{
    QFETCH(QByteArray, setting);
    // Both use the same URL, JSON body kind and POST; only changed receives the setting.
    NetworkParams plain(QStringLiteral("http://h/a"), NetworkBodyKind::Json, NetworkMethod::Post, nullptr);
    NetworkParams changed(QStringLiteral("http://h/a"), NetworkBodyKind::Json, NetworkMethod::Post, nullptr);
    QObject target;
    if (setting == "timeout")
        changed.setTimeout(1);
    else if (setting == "retry")
        changed.setRetry(9);
    else if (setting == "verifyTls")
        changed.setVerifyTls(false);
    else if (setting == "cacheMode")
        changed.setCacheMode(2);
    else if (setting == "openLog")
        changed.openLog(true);
    else
        changed.bind(&target);
    QCOMPARE(changed.data().cacheKey(), plain.data().cacheKey());
}

void NetworkParamsTest::cacheKey_ignoresOrderOfEntries()
{
    NetworkParams first(QStringLiteral("http://h/a"), NetworkBodyKind::Form, NetworkMethod::Post, nullptr);
    NetworkParams second(QStringLiteral("http://h/a"), NetworkBodyKind::Form, NetworkMethod::Post, nullptr);
    // The same entries added in reverse order must give the same key, so the key depends on which
    // entries exist, not on call order.
    first.add("a", 1)->add("b", 2)->addQuery("q", "1")->addQuery("p", "2")->addHeader("X", "1")
        ->addHeader("Y", "2")->addFile("f", "/1")->addFile("g", "/2");
    second.addFile("g", "/2")->addFile("f", "/1")->addHeader("Y", "2")->addHeader("X", "1")
        ->addQuery("p", "2")->addQuery("q", "1")->add("b", 2)->add("a", 1);
    QCOMPARE(first.data().cacheKey(), second.data().cacheKey());
}

void NetworkParamsTest::cacheKey_distinguishesQueryInUrlFromAddedQuery()
{
    NetworkParams inUrl(QStringLiteral("http://h/a?k=1"), NetworkBodyKind::None, NetworkMethod::Get, nullptr);
    NetworkParams added(QStringLiteral("http://h/a"), NetworkBodyKind::None, NetworkMethod::Get, nullptr);
    added.addQuery(QStringLiteral("k"), 1);
    // A query written into the URL string and one added with addQuery stay apart in the
    // description, so their keys differ.
    QVERIFY(inUrl.data().cacheKey() != added.data().cacheKey());
}

void NetworkParamsTest::resumeRecord_keepsSizesBeyond2GiB()
{
    DownloadResumeInfo info;
    info.contentLength = 5000000000LL;
    info.eTag = QStringLiteral("\"e\"");
    info.fileSize = 3000000001LL;
    const QByteArray json = info.toJson();
    // Sizes above 2^31 must come out of toJson as exact integers; the check also fixes the
    // indented layout and that eTag follows contentLength.
    QVERIFY(json.contains("\n    \"contentLength\": 5000000000,\n    \"eTag\""));
    const DownloadResumeInfo back = DownloadResumeInfo::fromText(QString::fromUtf8(json));
    QCOMPARE(back.contentLength, 5000000000LL);
    QCOMPARE(back.fileSize, 3000000001LL);
    QCOMPARE(back.eTag, info.eTag);
    // Text that is not JSON yields a record with fileSize 0.
    QCOMPARE(DownloadResumeInfo::fromText(QStringLiteral("not json")).fileSize, 0);
}

void NetworkParamsTest::resumeRecord_onlyAKnownLengthMakesAFileComplete_data()
{
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("actualSize");
    QTest::addColumn<bool>("complete");
    // Only the whole row, where length, recorded size and actual size all agree, counts as
    // complete. A changed file on disk or a zero length leaves the file incomplete.
    QTest::newRow("whole") << 5000LL << 5000LL << 5000LL << true;
    QTest::newRow("partial") << 5000LL << 1000LL << 1000LL << false;
    QTest::newRow("file changed") << 5000LL << 5000LL << 4000LL << false;
    QTest::newRow("empty record, empty file") << 0LL << 0LL << 0LL << false;
}

void NetworkParamsTest::resumeRecord_onlyAKnownLengthMakesAFileComplete()
{
    QFETCH(qint64, contentLength);
    QFETCH(qint64, fileSize);
    QFETCH(qint64, actualSize);
    QFETCH(bool, complete);
    DownloadResumeInfo info;
    info.contentLength = contentLength;
    info.fileSize = fileSize;
    QCOMPARE(info.describesCompleteFile(actualSize), complete);
}

QTEST_GUILESS_MAIN(NetworkParamsTest)
#include "tst_network_params.moc"
