/*
 * Exercises file downloads through the shared Network instance against a LoopbackHttpServer that
 * serves one fixed random payload. Each test checks three things: the callbacks a CallableRecorder
 * collected, the bytes on disk, and the JSON resume record kept in the response cache under the
 * request's cache key. initTestCase starts the server and writes the payload once. init resets the
 * server and the network and deletes the downloads folder, so every test begins with no file and
 * no record. Many tests first cut a download by arming the server, then run it again with append
 * on. They then compare the file, the Range and If-Range headers the server saw, and the record.
 */
#include "callablerecorder.h"
#include "loopbackhttpserver.h"
#include "network/network.h"
#include "network/networkparams.h"
#include "networktestsupport.h"
#include "testpaths.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

using namespace NetworkTestSupport;

// Downloads against the loopback server: streaming to disk, the resume
// record, and every answer a resumed download can get.
class NetworkDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void freshDownload_createsFolderWritesFileAndNoRecord();
    void cutDownload_resumesToTheIdenticalFileThenCountsAsComplete();
    void resumedDownload_startsAgainWhenTheServerIgnoresRange();
    void resumedDownload_refusesPartialContentStartingElsewhere();
    void resumedDownload_errorPageLeavesFileAndRecordForTheNextTry();
    void callersOwnRange_isWrittenAsTheServerSendsIt();
    void errorPage_isNeverWrittenIntoTheFile();
    void failedDownload_leavesTheEarlierFileAsItWas_data();
    void failedDownload_leavesTheEarlierFileAsItWas();
    void fileChangedOnTheServer_resumeStartsAgainWithTheNewFile();
    void serverIgnoringIfRange_otherVersionIsNotAppended();
    void emptyRecordAndEmptyFile_areNotAComplete();
    void fileChangedSinceRecord_startsAgainWithoutRange();
    void stalledTransfer_timesOutAndKeepsMatchingRecord();
    void destinationFolderCannotBeMade_reportsLocalError();
    void destinationCannotBeOpened_reportsLocalError();
    void recordCannotBeOpened_reportsLocalErrorAndSendsNothing();
    void downloadOfBodyRequest_sendsPlainGet();
    void boundTargetDestroyed_abortsTheTransfer();
    void boundTargetGoneBeforeGo_touchesNoFileAndSendsNothing();
    void callableDestroyed_fileIsStillDownloaded();

private:
    // Builds a GET for path on the loopback server and turns it into a download to dest; nothing
    // is sent until the returned params are run. With append true the tests expect a resume
    // record, and with false they expect none.
    NetworkParams *download(const QString &path, const QString &dest, bool append)
    {
        return Network::sharedInstance()->get(m_server.url(path))->toDownload(dest, append);
    }
    // Every destination lies under testRoot/downloads; an empty name yields that folder itself,
    // which init deletes and the temporary-file check lists.
    QString destination(const QString &name) const
    {
        return QDir(TestPaths::testRoot()).filePath(QStringLiteral("downloads/") + name);
    }
    static QByteArray contentOf(const QString &path);
    // Parses the record text stored under key. A missing or unparseable record gives an empty
    // object, so two absent records compare equal.
    static QJsonObject recordOf(const QString &key)
    {
        return QJsonDocument::fromJson(Network::sharedInstance()->responseCache().read(key).toUtf8()).object();
    }
    // Downloads path once with the connection cut after `after` body bytes.
    bool downloadCut(const QString &path, const QString &dest, int after, CallableRecorder &recorder);

    LoopbackHttpServer m_server;
    // Random payload of 3 * 1024 * 1024 + 123 = 3145851 bytes served as data.bin, the reference
    // that every downloaded file is compared with.
    QByteArray m_data;
};

void NetworkDownloadTest::initTestCase()
{
    QVERIFY(m_server.start());
    m_data.resize(3 * 1024 * 1024 + 123);
    // A fixed seed gives the same bytes on every run. fillRange fills size / 4 = 786462 whole
    // words, so the last 3 bytes are not drawn from the generator.
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32 *>(m_data.data()), m_data.size() / 4);
    QVERIFY(writeFile(QDir(m_server.rootDir()).filePath("data.bin"), m_data));
}

void NetworkDownloadTest::init()
{
    // Clearing armed faults, counters, network state and old files before each test keeps one
    // test's file or record from turning another test's download into a resume.
    QVERIFY(m_server.reset());
    resetNetwork();
    QDir(destination(QString())).removeRecursively();
}

QByteArray NetworkDownloadTest::contentOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool NetworkDownloadTest::downloadCut(const QString &path, const QString &dest, int after,
                                      CallableRecorder &recorder)
{
    // If arming fails, no download runs and false is returned, which the caller's QVERIFY reports.
    if (!m_server.arm(path, {{"cutAfter", after}}))
        return false;
    return runToFinish(download(path, dest, true), recorder);
}

void NetworkDownloadTest::freshDownload_createsFolderWritesFileAndNoRecord()
{
    const QString dest = destination("new/folder/data.bin");
    NetworkParams *params = download("/files/data.bin", dest, false);
    // The key is read before running because params is deleted once the download ends, as the last
    // test shows.
    const QString key = params->data().cacheKey();
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.milestones(), (QStringList{"start", "success", "finish"}));
    QCOMPARE(recorder.argumentsOf("success").value(0).toString(), dest);
    QVERIFY(recorder.allOnGuiThread());
    QVERIFY(contentOf(dest) == m_data);
    // With append false, no record file may exist under the key after a successful download.
    QVERIFY(!QFile::exists(Network::sharedInstance()->responseCache().filePath(key)));

    // Progress must never go backwards, and the last report must be the full 3145851 of 3145851
    // bytes.
    qint64 previous = 0;
    QVariantList last;
    for (const CallableRecorder::Entry &entry : recorder.entries()) {
        if (entry.name != "downloadProgress")
            continue;
        QVERIFY(entry.arguments.at(0).toLongLong() >= previous);
        previous = entry.arguments.at(0).toLongLong();
        last = entry.arguments;
    }
    QCOMPARE(last, (QVariantList{qlonglong(m_data.size()), qlonglong(m_data.size())}));
}

void NetworkDownloadTest::cutDownload_resumesToTheIdenticalFileThenCountsAsComplete()
{
    const QString dest = destination("resumed.bin");
    // A throw-away params with the same path, dest and append describes the same request, so its
    // key is the one the later downloads use.
    const QString key = download("/files/data.bin", dest, true)->data().cacheKey();

    CallableRecorder cut;
    // Cut after 1000000 bytes. The error carries status 200 because the headers had arrived, and
    // its third argument is the destination path.
    QVERIFY(downloadCut("/files/data.bin", dest, 1000000, cut));
    QCOMPARE(cut.milestones(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(cut.argumentsOf("error").value(0).toInt(), 200);
    QCOMPARE(cut.argumentsOf("error").value(2).toString(), dest);
    const qint64 partial = QFileInfo(dest).size();
    // The file may be shorter than the cut point, but every byte written must match the head of
    // the payload.
    QVERIFY(partial > 0 && partial <= 1000000);
    QVERIFY(contentOf(dest) == m_data.left(partial));
    const QJsonObject record = recordOf(key);
    // The record keeps the full length from the 200, the byte count on disk, and a quoted ETag.
    QCOMPARE(record.value("contentLength").toInteger(), m_data.size());
    QCOMPARE(record.value("fileSize").toInteger(), partial);
    QVERIFY(record.value("eTag").toString().startsWith('"'));

    CallableRecorder resumed;
    QVERIFY(runToFinish(download("/files/data.bin", dest, true), resumed));
    QCOMPARE(resumed.milestones(), (QStringList{"start", "success", "finish"}));
    // The resume asks from exactly the first missing byte, for example bytes=1000000- when 1000000
    // bytes were kept.
    QCOMPARE(m_server.lastRequestHeader("/files/data.bin", "Range"),
             QStringLiteral("bytes=%1-").arg(partial));
    const QVariantList firstProgress = resumed.argumentsOf("downloadProgress");
    // The first progress already counts the kept bytes, and its total is the whole file, not just
    // the remaining part.
    QVERIFY(firstProgress.value(0).toLongLong() > partial);
    QCOMPARE(firstProgress.value(1).toLongLong(), m_data.size());
    QVERIFY(contentOf(dest) == m_data);
    QCOMPARE(recordOf(key).value("fileSize").toInteger(), m_data.size());

    // A third run whose record matches a complete file sends no request and reports a single
    // full-size progress before success.
    const int requestsSoFar = m_server.requestCount("/files/data.bin");
    CallableRecorder complete;
    QVERIFY(runToFinish(download("/files/data.bin", dest, true), complete));
    QCOMPARE(complete.names(), (QStringList{"start", "downloadProgress", "success", "finish"}));
    QCOMPARE(complete.argumentsOf("downloadProgress"),
             (QVariantList{qlonglong(m_data.size()), qlonglong(m_data.size())}));
    QCOMPARE(m_server.requestCount("/files/data.bin"), requestsSoFar);
}

void NetworkDownloadTest::resumedDownload_startsAgainWhenTheServerIgnoresRange()
{
    const QString dest = destination("norange.bin");
    CallableRecorder cut;
    // The /norange path is used for both runs, and the second must rewrite the file from the start
    // rather than append to the cut head, even though a Range was sent.
    QVERIFY(downloadCut("/norange/data.bin", dest, 500000, cut));
    QVERIFY(QFileInfo(dest).size() > 0);

    CallableRecorder again;
    QVERIFY(runToFinish(download("/norange/data.bin", dest, true), again));
    QCOMPARE(again.milestones(), (QStringList{"start", "success", "finish"}));
    QVERIFY(!m_server.lastRequestHeader("/norange/data.bin", "Range").isEmpty());
    QVERIFY(contentOf(dest) == m_data);
}

void NetworkDownloadTest::resumedDownload_refusesPartialContentStartingElsewhere()
{
    const QString dest = destination("badrange.bin");
    // The probe is built only to learn the key and is deleted without being sent.
    NetworkParams *probe = download("/badrange/data.bin", dest, true);
    const QString key = probe->data().cacheKey();
    delete probe;
    CallableRecorder cut;
    QVERIFY(downloadCut("/badrange/data.bin", dest, 500000, cut));
    const QByteArray partial = contentOf(dest);
    const QJsonObject record = recordOf(key);

    CallableRecorder refused;
    // /badrange answers the resume with a 206 that the download refuses as error 206, leaving both
    // file and record exactly as before.
    QVERIFY(runToFinish(download("/badrange/data.bin", dest, true), refused));
    QCOMPARE(refused.milestones(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(refused.argumentsOf("error").value(0).toInt(), 206);
    QVERIFY(contentOf(dest) == partial);
    QCOMPARE(recordOf(key), record);
}

void NetworkDownloadTest::resumedDownload_errorPageLeavesFileAndRecordForTheNextTry()
{
    const QString dest = destination("errorpage.bin");
    const QString key = download("/files/data.bin", dest, true)->data().cacheKey();
    CallableRecorder cut;
    QVERIFY(downloadCut("/files/data.bin", dest, 700000, cut));
    const QByteArray partial = contentOf(dest);
    const QJsonObject record = recordOf(key);

    // A 503 on the resume must neither truncate the partial file nor alter the record, so the
    // following try can still resume and complete.
    QVERIFY(m_server.arm("/files/data.bin", {{"status", 503}}));
    CallableRecorder failed;
    QVERIFY(runToFinish(download("/files/data.bin", dest, true), failed));
    QCOMPARE(failed.names(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(failed.argumentsOf("error").value(0).toInt(), 503);
    QVERIFY(contentOf(dest) == partial);
    QCOMPARE(recordOf(key), record);

    CallableRecorder resumed;
    QVERIFY(runToFinish(download("/files/data.bin", dest, true), resumed));
    QCOMPARE(resumed.milestones(), (QStringList{"start", "success", "finish"}));
    QVERIFY(contentOf(dest) == m_data);
}

void NetworkDownloadTest::callersOwnRange_isWrittenAsTheServerSendsIt()
{
    // Only the Range of a resume is checked against the file; one the caller
    // set on a fresh download is the caller's business.
    const QString dest = destination("tail.bin");
    NetworkParams *params = download("/files/data.bin", dest, false);
    // Asks for the last 1000 bytes; with append false the partial body alone becomes the whole
    // file.
    params->addHeader("Range", QStringLiteral("bytes=%1-").arg(m_data.size() - 1000));
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.milestones(), (QStringList{"start", "success", "finish"}));
    QVERIFY(contentOf(dest) == m_data.right(1000));
}

void NetworkDownloadTest::errorPage_isNeverWrittenIntoTheFile()
{
    const QString dest = destination("missing.bin");
    CallableRecorder recorder;
    QVERIFY(runToFinish(download("/status/404", dest, false), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 404);
    QCOMPARE(recorder.argumentsOf("error").value(2).toString(), dest);
    // QFileInfo reports size 0 for a missing file too, so this accepts either no file or an empty
    // one.
    QCOMPARE(QFileInfo(dest).size(), 0);
}

void NetworkDownloadTest::failedDownload_leavesTheEarlierFileAsItWas_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("fault");
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("status");
    // Each row gives a path, a fault to arm on it (empty means none), the append flag and the
    // expected status. The cut row expects 200 because the headers arrived before the body
    // stopped.
    QTest::newRow("404") << "/status/404" << QVariantMap() << false << 404;
    QTest::newRow("503 armed on the file") << "/files/data.bin" << QVariantMap{{"status", 503}} << false << 503;
    QTest::newRow("cut after part of the body") << "/files/data.bin" << QVariantMap{{"cutAfter", 300000}}
                                                << false << 200;
    QTest::newRow("404, appending without a record") << "/status/404" << QVariantMap() << true << 404;
}

void NetworkDownloadTest::failedDownload_leavesTheEarlierFileAsItWas()
{
    QFETCH(QString, path);
    QFETCH(QVariantMap, fault);
    QFETCH(bool, append);
    QFETCH(int, status);

    const QString dest = destination("product-7.png");
    const QByteArray good("a good image from the last synchronisation");
    // This earlier file must survive every failed download unchanged.
    QVERIFY(writeFile(dest, good));
    // Only rows with a fault arm the server; /status/404 fails on its own.
    if (!fault.isEmpty())
        QVERIFY(m_server.arm(path, fault));

    CallableRecorder recorder;
    QVERIFY(runToFinish(download(path, dest, append), recorder));
    QCOMPARE(recorder.milestones(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), status);
    QCOMPARE(contentOf(dest), good);
    // No temporary file is left beside it.
    QCOMPARE(QDir(destination(QString())).entryList(QDir::Files), QStringList{"product-7.png"});

    // The next good answer replaces it.
    CallableRecorder replaced;
    // The same append flag as the failed run; the content check shows the good answer replaces the
    // old file rather than adding to it.
    QVERIFY(runToFinish(download("/files/data.bin", dest, append), replaced));
    QCOMPARE(replaced.milestones(), (QStringList{"start", "success", "finish"}));
    QVERIFY(contentOf(dest) == m_data);
}

void NetworkDownloadTest::fileChangedOnTheServer_resumeStartsAgainWithTheNewFile()
{
    // 5000 bytes under one ETag, cut after 1000; then the file changes.
    const QString served = QDir(m_server.rootDir()).filePath("price-list.bin");
    const QByteArray before = m_data.left(5000);
    QVERIFY(writeFile(served, before));
    const QString dest = destination("price-list.bin");
    const QString key = download("/files/price-list.bin", dest, true)->data().cacheKey();
    CallableRecorder cut;
    QVERIFY(downloadCut("/files/price-list.bin", dest, 1000, cut));
    QCOMPARE(QFileInfo(dest).size(), 1000);
    const QString firstETag = recordOf(key).value("eTag").toString();
    QVERIFY(!firstETag.isEmpty());

    // 5200 bytes of other data, so an old 1000-byte head joined to a new tail could never equal
    // after.
    const QByteArray after = m_data.mid(100000, 5200);
    QVERIFY(writeFile(served, after));

    CallableRecorder resumed;
    QVERIFY(runToFinish(download("/files/price-list.bin", dest, true), resumed));
    QCOMPARE(resumed.milestones(), (QStringList{"start", "success", "finish"}));
    // The resume sends Range from byte 1000 and If-Range with the old ETag, and the answer for the
    // changed file must replace the partial file entirely.
    QCOMPARE(m_server.lastRequestHeader("/files/price-list.bin", "Range"), QStringLiteral("bytes=1000-"));
    QCOMPARE(m_server.lastRequestHeader("/files/price-list.bin", "If-Range"), firstETag);
    // The whole new file, never the old head with the new tail.
    QVERIFY(contentOf(dest) == after);
    // The record now describes the new version: a different ETag and the new size of 5200.
    QVERIFY(recordOf(key).value("eTag").toString() != firstETag);
    QCOMPARE(recordOf(key).value("fileSize").toInteger(), after.size());
}

void NetworkDownloadTest::serverIgnoringIfRange_otherVersionIsNotAppended()
{
    const QString served = QDir(m_server.rootDir()).filePath("catalogue.bin");
    QVERIFY(writeFile(served, m_data.left(5000)));
    const QString dest = destination("catalogue.bin");
    // The /noifrange path is used for the cut, the refused resume and the final run.
    const QString key = download("/noifrange/catalogue.bin", dest, true)->data().cacheKey();
    CallableRecorder cut;
    QVERIFY(downloadCut("/noifrange/catalogue.bin", dest, 1000, cut));
    const QByteArray head = contentOf(dest);
    QCOMPARE(head.size(), 1000);

    const QByteArray after = m_data.mid(200000, 5000);
    QVERIFY(writeFile(served, after));

    // The 206 carries the new ETag: refused, nothing appended.
    CallableRecorder refused;
    // The 206 carries the new ETag: refused, nothing appended.
    QVERIFY(runToFinish(download("/noifrange/catalogue.bin", dest, true), refused));
    QCOMPARE(refused.milestones(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(refused.argumentsOf("error").value(0).toInt(), 206);
    QCOMPARE(contentOf(dest), head);

    // The next try starts the file again.
    CallableRecorder again;
    QVERIFY(runToFinish(download("/noifrange/catalogue.bin", dest, true), again));
    QCOMPARE(again.milestones(), (QStringList{"start", "success", "finish"}));
    // After the refusal, the next run sends no Range and the whole new file replaces the 1000-byte
    // head.
    QVERIFY(m_server.lastRequestHeader("/noifrange/catalogue.bin", "Range").isEmpty());
    QVERIFY(contentOf(dest) == after);
    QCOMPARE(recordOf(key).value("fileSize").toInteger(), after.size());
}

void NetworkDownloadTest::emptyRecordAndEmptyFile_areNotAComplete()
{
    const QString dest = destination("empty.bin");
    NetworkParams *params = download("/files/data.bin", dest, true);
    // An empty record text parses to zero length and zero size. With an empty file this must not
    // count as complete, so exactly one request is sent and the full payload arrives.
    Network::sharedInstance()->responseCache().write(params->data().cacheKey(), QString());
    QVERIFY(writeFile(dest, QByteArray()));

    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.milestones(), (QStringList{"start", "success", "finish"}));
    QCOMPARE(m_server.requestCount("/files/data.bin"), 1);
    QVERIFY(contentOf(dest) == m_data);
}

void NetworkDownloadTest::fileChangedSinceRecord_startsAgainWithoutRange()
{
    const QString dest = destination("changed.bin");
    CallableRecorder first;
    QVERIFY(runToFinish(download("/files/data.bin", dest, true), first));
    QFile file(dest);
    // Five bytes added by hand make the file size differ from the record's fileSize, so the record
    // no longer describes the file.
    QVERIFY(file.open(QIODevice::Append));
    file.write("extra");
    file.close();

    CallableRecorder again;
    QVERIFY(runToFinish(download("/files/data.bin", dest, true), again));
    QCOMPARE(again.milestones(), (QStringList{"start", "success", "finish"}));
    // Two requests in all, and the second without Range: the download starts over instead of
    // resuming from a wrong offset.
    QCOMPARE(m_server.requestCount("/files/data.bin"), 2);
    QCOMPARE(m_server.lastRequestHeader("/files/data.bin", "Range"), QString());
    QVERIFY(contentOf(dest) == m_data);
}

void NetworkDownloadTest::stalledTransfer_timesOutAndKeepsMatchingRecord()
{
    const QString dest = destination("stalled.bin");
    // The server stalls for 10 seconds after 300000 bytes, and the test expects setTimeout(400) to
    // end the transfer during that stall.
    QVERIFY(m_server.arm("/files/data.bin", {{"stallAfter", 300000}, {"seconds", 10}}));
    NetworkParams *params = download("/files/data.bin", dest, true)->setTimeout(400);
    const QString key = params->data().cacheKey();
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.milestones(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error").value(0).toInt(), 200);
    // After the timeout, the record's fileSize must equal what is actually on disk, so a later
    // resume asks from the right byte.
    QCOMPARE(recordOf(key).value("fileSize").toInteger(), QFileInfo(dest).size());
    QVERIFY(contentOf(dest) == m_data.left(QFileInfo(dest).size()));
}

void NetworkDownloadTest::destinationFolderCannotBeMade_reportsLocalError()
{
    const QString blocker = destination("blocker");
    // An empty file named blocker sits where a folder is needed, so creating blocker/inside fails
    // before any request is made.
    QVERIFY(writeFile(blocker, QByteArray()));
    const QString dest = blocker + QStringLiteral("/inside/data.bin");

    CallableRecorder recorder;
    QVERIFY(runToFinish(download("/files/data.bin", dest, false), recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    // A local failure is reported as status -1 with a message and the destination path.
    QCOMPARE(recorder.argumentsOf("error"),
             (QVariantList{-1, QStringLiteral("create destination directory failed"), dest}));
    QCOMPARE(m_server.requestCount("/files/data.bin"), 0);
}

void NetworkDownloadTest::destinationCannotBeOpened_reportsLocalError()
{
    const QString dest = destination("a-folder");
    // dest is an existing folder, which cannot be opened as a file. This error carries an empty
    // path, unlike the folder case above.
    QVERIFY(QDir().mkpath(dest));
    CallableRecorder recorder;
    QVERIFY(runToFinish(download("/files/data.bin", dest, false), recorder));
    QCOMPARE(recorder.argumentsOf("error"), (QVariantList{-1, QStringLiteral("device not open"), QString()}));
    QCOMPARE(m_server.requestCount("/files/data.bin"), 0);
}

void NetworkDownloadTest::recordCannotBeOpened_reportsLocalErrorAndSendsNothing()
{
    const QString dest = destination("unrecorded.bin");
    NetworkParams *params = download("/files/data.bin", dest, true);
    // A folder where the record file belongs cannot be opened as a file.
    QVERIFY(QDir().mkpath(Network::sharedInstance()->responseCache().filePath(params->data().cacheKey())));
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    QCOMPARE(recorder.argumentsOf("error"),
             (QVariantList{-1, QStringLiteral("cache file device not open"), QString()}));
    // The record is opened before anything is sent, so its failure leaves the server's count at
    // zero.
    QCOMPARE(m_server.requestCount("/files/data.bin"), 0);
}

void NetworkDownloadTest::downloadOfBodyRequest_sendsPlainGet()
{
    const QString dest = destination("echo.json");
    NetworkParams *params = Network::sharedInstance()->postJson(m_server.url("/echo"));
    // A JSON POST with a parameter turned into a download. The echo written to dest shows the
    // server received a GET with no body.
    params->add("a", 1)->toDownload(dest)->openLog(true);
    MessageCapture capture;
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    const QJsonObject echo = QJsonDocument::fromJson(contentOf(dest)).object();
    QCOMPARE(echo.value("method").toString(), QStringLiteral("GET"));
    QCOMPARE(echo.value("body").toString(), QString());

    // Only a response block, and it names the request object's method.
    const QStringList lines = capture.lines();
    QCOMPARE(lines.filter("Request Start").size(), 0);
    QCOMPARE(lines.filter("Request End").size(), 1);
    // The log names POST, the method the params were built with, even though the wire request was
    // GET; the result line names the destination file.
    QVERIFY(lines.contains(QStringLiteral("<POST> ") + m_server.url("/echo")));
    QVERIFY(lines.contains(QStringLiteral("<Result> ") + dest));
}

void NetworkDownloadTest::boundTargetDestroyed_abortsTheTransfer()
{
    const QString dest = destination("bound.bin");
    // Stalling for 20 seconds after 200000 bytes keeps the transfer open until the target is
    // deleted.
    QVERIFY(m_server.arm("/files/data.bin", {{"stallAfter", 200000}, {"seconds", 20}}));
    auto *target = new QObject;
    CallableRecorder recorder;
    download("/files/data.bin", dest, false)->bind(target)->go(recorder.callable());
    // Waits for the first progress so that the target is destroyed in the middle of the transfer.
    QTRY_VERIFY(recorder.names().contains("downloadProgress"));
    delete target;
    QVERIFY(recorder.waitForFinish());
    QCOMPARE(recorder.milestones(), (QStringList{"start", "error", "finish"}));
    // The abort ends in an error, and the file stays shorter than the full payload.
    QVERIFY(QFileInfo(dest).size() < m_data.size());
}

void NetworkDownloadTest::boundTargetGoneBeforeGo_touchesNoFileAndSendsNothing()
{
    const QString dest = destination("never.bin");
    auto *target = new QObject;
    NetworkParams *params = download("/files/data.bin", dest, false)->bind(target);
    // A bound target deleted before running must stop the download before the destination is
    // created or any request is sent, while the callbacks still run start, error, finish.
    delete target;
    CallableRecorder recorder;
    QVERIFY(runToFinish(params, recorder));
    QCOMPARE(recorder.names(), (QStringList{"start", "error", "finish"}));
    QVERIFY(!QFile::exists(dest));
    QCOMPARE(m_server.requestCount("/files/data.bin"), 0);
}

void NetworkDownloadTest::callableDestroyed_fileIsStillDownloaded()
{
    const QString dest = destination("orphan.bin");
    QPointer<NetworkParams> params = download("/files/data.bin", dest, false);
    // The callable is deleted right after go. The download carries on without it, and params
    // deletes itself when done, which the QPointer observes as null.
    auto *callable = new NetworkCallable;
    params->go(callable);
    delete callable;
    QTRY_VERIFY(params.isNull());
    QVERIFY(contentOf(dest) == m_data);
}

QTEST_GUILESS_MAIN(NetworkDownloadTest)
#include "tst_network_download.moc"
