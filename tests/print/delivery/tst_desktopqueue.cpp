/*
 * Tests the desktop queue back end by writing shell scripts named lpstat and lp into a bin folder
 * under the test root. That folder is put at the front of PATH, so DesktopQueueDiscovery and
 * QueueRawTransport run these scripts rather than any installed tools. initTestCase must run first
 * because it creates the folder and prepends it to PATH for the whole process. Every test that
 * runs a tool rewrites that script with script() before the call, so a script left by an earlier
 * test never decides a result. parse() checks the text parser alone, without running anything.
 */
#include "print/discovery/desktopqueuediscovery.h"
#include "print/transports/queuerawtransport.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The queue back end against stand-in "lpstat" and "lp" scripts placed first
// on the search path: their output, exit codes and delays are the cases.
class DesktopQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void discover_toolFailures_data();
    void discover_toolFailures();
    void discover_readsTheToolsOutput();
    void submit_parsesTheJobId_data();
    void submit_parsesTheJobId();
    void submit_failures_data();
    void submit_failures();
    void submit_dryRun_runsNothing();
    void submit_temporaryFileNotCreated_failsWithoutRunningLp();
    void submit_emptyPayload_isSubmitted();

private:
    void script(const QString &tool, const QString &body);

    // Folder holding the scripts; set once in initTestCase and shared by every test.
    QString m_bin;
};

void DesktopQueueTest::initTestCase()
{
    // mkpath also succeeds when the folder already exists, so a rerun reuses it.
    m_bin = QDir(TestPaths::testRoot()).filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(m_bin));
    // Prepending with ':' as the separator makes these scripts win over installed tools; the
    // separator assumes a Unix-style PATH.
    qputenv("PATH", QFile::encodeName(m_bin) + ':' + qgetenv("PATH"));
}

void DesktopQueueTest::script(const QString &tool, const QString &body)
{
    // Truncate replaces any earlier script of the same name, so each call leaves only the new
    // body.
    QFile file(QDir(m_bin).filePath(tool));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    file.close();
    // Permissions are set after writing because a newly created file is not executable, and the
    // shell must be able to run it as a command.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void DesktopQueueTest::parse_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QList<bool>>("available");

    // Only lines starting with the keyword yield a queue, so the Description line is skipped; 'is
    // idle' gives available true and 'disabled' gives false.
    QTest::newRow("english idle and disabled")
            << "printer Office_Label is idle.  enabled since Mon 01 Jan\n"
               "printer Lab3 disabled since Mon 01 Jan -\n"
               "\tDescription: Label printer\n"
            << QStringList({"Office_Label", "Lab3"}) << QList<bool>({true, false});
    // The keyword is matched without regard to case.
    QTest::newRow("keyword in capitals") << "PRINTER Lab1 is idle" << QStringList{"Lab1"}
                                         << QList<bool>{true};
    // In the Chinese form the name is everything between the keyword and the status word, so a
    // name with a blank inside is kept whole.
    QTest::newRow("chinese idle name with blanks")
            << "打印机 标签 一 闲置，启用时间始于 2024年01月01日\n"
            << QStringList{"标签 一"} << QList<bool>{true};
    QTest::newRow("chinese idle") << "打印机 标签一 闲置，启用时间始于 …" << QStringList{"标签一"}
                                  << QList<bool>{true};
    QTest::newRow("chinese disabled") << "打印机 Lab2 已停用 自 …" << QStringList{"Lab2"}
                                      << QList<bool>{false};
    // Even with no blank after the keyword, the word that follows is taken as the id, and the
    // queue counts as available.
    QTest::newRow("chinese idle word right after the keyword")
            << "打印机闲置 Lab4" << QStringList{"闲置"} << QList<bool>{true};
    // Both \r\n and a lone \r end a line, blank lines are skipped, a repeated name gives a second
    // entry, and 'now printing' counts as available.
    QTest::newRow("carriage returns and blank lines")
            << "\r\n\r\nprinter A is idle.\r\r\nprinter A now printing A-3.\r\n"
            << QStringList({"A", "A"}) << QList<bool>({true, true});
    // Output with no keyword lines gives empty lists, not an error.
    QTest::newRow("other lines") << "scheduler is running\nno system default destination\n"
                                 << QStringList() << QList<bool>();
    // A keyword followed only by blanks names nothing, so no queue is made.
    QTest::newRow("keyword without a name") << "printer    \n" << QStringList() << QList<bool>();
}

void DesktopQueueTest::parse()
{
    QFETCH(QString, output);
    QFETCH(QStringList, ids);
    QFETCH(QList<bool>, available);

    // parseQueueList is static, so this test runs no process.
    const QList<PrinterDescriptor> queues = DesktopQueueDiscovery::parseQueueList(output);
    QStringList foundIds;
    QList<bool> foundAvailable;
    // Besides id and availability, each queue must reuse its id as name and driver, carry backend
    // 'desktop' and the Queue kind, have no port and not be the default.
    for (const PrinterDescriptor &queue : queues) {
        foundIds << queue.id;
        foundAvailable << queue.available;
        QCOMPARE(queue.name, queue.id);
        QCOMPARE(queue.driver, queue.id);
        QCOMPARE(queue.backend, QStringLiteral("desktop"));
        QCOMPARE(queue.transportKind, int(PrinterTransportKind::Queue));
        QVERIFY(queue.port.isEmpty());
        QVERIFY(!queue.isDefault);
    }
    QCOMPARE(foundIds, ids);
    QCOMPARE(foundAvailable, available);
}

void DesktopQueueTest::discover_toolFailures_data()
{
    QTest::addColumn<QString>("body"); // empty: no lpstat at all
    QTest::addColumn<QString>("error");

    // Used whenever lpstat leaves no text on standard error: a missing tool, a non-zero exit that
    // wrote only to standard output, a crash by signal, or a run cut off by the time limit.
    const QString fallback = QStringLiteral("Failed to enumerate desktop printer queues via lpstat.");
    QTest::newRow("lpstat absent") << QString() << fallback;
    // On a non-zero exit, the text lpstat wrote to standard error becomes the error.
    QTest::newRow("exit 1 with a message") << "echo 'No destinations added.' >&2; exit 1"
                                           << "No destinations added.";
    // Output on standard output is ignored once the exit code is non-zero, so no queue is made
    // from it.
    QTest::newRow("exit 2 silently") << "echo 'printer A is idle.'; exit 2" << fallback;
    QTest::newRow("crash") << "kill -SEGV $$" << fallback;
    // exec turns the shell into sleep, so no child process is left holding the output pipe once
    // the script is killed at the limit; the line printed before the timeout must still not become
    // a queue.
    QTest::newRow("past the 3 s limit") << "echo 'printer A is idle.'; exec sleep 10" << fallback;
}

void DesktopQueueTest::discover_toolFailures()
{
    QFETCH(QString, body);
    QFETCH(QString, error);
    // Removing the script first keeps a script from an earlier row away from the row without
    // lpstat.
    QFile::remove(QDir(m_bin).filePath(QStringLiteral("lpstat")));
    if (!body.isEmpty())
        script(QStringLiteral("lpstat"), body);
    // Without a script the search path holds only the empty stand-in folder.
    const QByteArray path = qgetenv("PATH");
    // For the row without lpstat, PATH holds only the scripts folder, so an installed lpstat
    // cannot be found.
    if (body.isEmpty())
        qputenv("PATH", QFile::encodeName(m_bin));

    DesktopQueueDiscovery discovery;
    const QList<PrinterDescriptor> queues = discovery.discover();
    // PATH is restored before any check, because a failing check returns at once and would
    // otherwise leave it narrowed for the later tests.
    qputenv("PATH", path);
    QVERIFY(queues.isEmpty());
    QCOMPARE(discovery.lastError(), error);
}

void DesktopQueueTest::discover_readsTheToolsOutput()
{
    // The script exits 9 unless its first argument is -p, so calling it without -p shows up as a
    // failure and an empty list.
    script(QStringLiteral("lpstat"),
           QStringLiteral("[ \"$1\" = -p ] || exit 9\n"
                          "printf 'printer Lab1 is idle.  enabled since Mon\\n"
                          "打印机 标签一 闲置，启用时间始于 …\\n'"));
    DesktopQueueDiscovery discovery;
    const QList<PrinterDescriptor> queues = discovery.discover();
    // Queues come back in output order, English and Chinese lines alike, and lastError stays empty
    // after a successful run.
    QCOMPARE(queues.size(), 2);
    QCOMPARE(queues.at(0).id, QStringLiteral("Lab1"));
    QCOMPARE(queues.at(1).id, QStringLiteral("标签一"));
    QVERIFY(discovery.lastError().isEmpty());
}

void DesktopQueueTest::submit_parsesTheJobId_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("jobId");

    // Whatever follows 'request id is' up to the end of the line is the job id, file count
    // included; the phrase is matched without regard to case, and an answer without it is taken
    // whole.
    QTest::newRow("request id") << "request id is Office-12 (1 file(s))" << "Office-12 (1 file(s))";
    QTest::newRow("other case") << "Request ID is Lab1-3" << "Lab1-3";
    QTest::newRow("bare answer") << "queued" << "queued";
}

void DesktopQueueTest::submit_parsesTheJobId()
{
    QFETCH(QString, answer);
    QFETCH(QString, jobId);
    // The script copies the file it is handed to this path and writes its argument line to the
    // same path with '.args' added.
    const QString copy = QDir(TestPaths::testRoot()).filePath(QStringLiteral("submitted.bin"));
    QFile::remove(copy);
    // The stand-in keeps the arguments and the file it was handed.
    script(QStringLiteral("lp"),
           QStringLiteral("echo \"$@\" > '%1.args'; cp \"$5\" '%1'; echo '%2'").arg(copy, answer));

    QueueRawTransport transport;
    PrinterDescriptor queue;
    queue.id = QStringLiteral("Lab1");
    // The explicit length of 21 keeps the embedded NUL and the high bytes, so the byte comparison
    // below shows nothing was converted on the way to lp.
    const QByteArray payload("SIZE 60 mm,40 mm\r\n\x00\x80\xff", 21);
    const PrintResult result = transport.submit(payload, queue, PrinterProfile());

    QVERIFY(result.ok);
    QCOMPARE(result.jobId, jobId);
    // On success the full answer is the detail and the code stays empty.
    QCOMPARE(result.detail, answer);
    QVERIFY(result.code.isEmpty());
    QFile submitted(copy);
    QVERIFY(submitted.open(QIODevice::ReadOnly));
    QCOMPARE(submitted.readAll(), payload);
    QFile arguments(copy + QStringLiteral(".args"));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    const QString args = QString::fromUtf8(arguments.readAll()).trimmed();
    // The call is lp -d QUEUE -o raw FILE, so the file is the fifth argument, which is $5 in the
    // script; the file lives in the temp folder with the 'tarvos-print-' prefix.
    QVERIFY2(args.startsWith(QStringLiteral("-d Lab1 -o raw ") + QDir::tempPath()
                             + QStringLiteral("/tarvos-print-")),
             qPrintable(args));
    QVERIFY(args.endsWith(QStringLiteral(".tspl")));
    // The temporary file is gone once submit returns.
    QVERIFY(!QFile::exists(args.section(QLatin1Char(' '), 4)));
}

void DesktopQueueTest::submit_failures_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("detail");

    // lp's standard error text becomes the detail.
    QTest::newRow("unknown queue") << "echo 'lp: The printer or class does not exist.' >&2; exit 1"
                                   << "lp: The printer or class does not exist.";
    // A run cut off at the row's 5 s limit leaves an empty detail; exec makes sleep itself the
    // process that is killed.
    QTest::newRow("past the 5 s limit") << "exec sleep 10" << "";
}

void DesktopQueueTest::submit_failures()
{
    QFETCH(QString, body);
    QFETCH(QString, detail);
    script(QStringLiteral("lp"), body);

    QueueRawTransport transport;
    PrinterDescriptor queue;
    // The message quotes the id exactly as given, blank included.
    queue.id = QStringLiteral("Lab 9");
    const PrintResult result = transport.submit("PRINT 1\r\n", queue, PrinterProfile());
    QVERIFY(!result.ok);
    QCOMPARE(result.code, QStringLiteral("lp_submit_failed"));
    QCOMPARE(result.message, QStringLiteral("Failed to submit raw print job to queue 'Lab 9'."));
    QCOMPARE(result.detail, detail);
    // Failures from lp set failureFlag, unlike an invalid descriptor.
    QVERIFY(result.failureFlag);
    // No tarvos-print-* file may remain in the temp folder after a failure, a timeout included.
    QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("tarvos-print-*")}).isEmpty());
}

void DesktopQueueTest::submit_dryRun_runsNothing()
{
    // lp is made to fail, so a dry run that still ran lp could not report ok.
    script(QStringLiteral("lp"), QStringLiteral("exit 1"));
    QueueRawTransport transport;
    // Dry run is off by default.
    QVERIFY(!transport.dryRun());
    transport.setDryRun(true);
    PrinterDescriptor queue;
    queue.id = QStringLiteral("Lab1");
    const PrintResult result = transport.submit(QByteArray(1234, 'x'), queue, PrinterProfile());
    QVERIFY(result.ok);
    QCOMPARE(result.detail,
             QStringLiteral("Dry-run mode: skipped lp submission for queue 'Lab1' with 1234 bytes."));
    QCOMPARE(result.jobId, QStringLiteral("dry-run"));

    // Even with dry run on, an empty id is rejected as invalid_printer with failureFlag false.
    queue.id.clear();
    const PrintResult invalid = transport.submit("x", queue, PrinterProfile());
    QCOMPARE(invalid.code, QStringLiteral("invalid_printer"));
    QCOMPARE(invalid.message, QStringLiteral("Printer descriptor is invalid."));
    QVERIFY(!invalid.failureFlag);
}

void DesktopQueueTest::submit_temporaryFileNotCreated_failsWithoutRunningLp()
{
    const QString ran = QDir(TestPaths::testRoot()).filePath(QStringLiteral("lp-ran"));
    // lp creates this marker file, so its existence would show that lp was started.
    script(QStringLiteral("lp"), QStringLiteral("touch '%1'; echo 'request id is X-1'").arg(ran));
    // A file where the temporary folder should be: nothing can be made in it.
    const QString notAFolder = QDir(TestPaths::testRoot()).filePath(QStringLiteral("tmp-file"));
    QFile blocker(notAFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray tmp = qgetenv("TMPDIR");
    // On Unix QDir::tempPath() follows TMPDIR, so the payload file would have to be created inside
    // a plain file, which fails.
    qputenv("TMPDIR", QFile::encodeName(notAFolder));

    QueueRawTransport transport;
    PrinterDescriptor queue;
    queue.id = QStringLiteral("Lab1");
    const PrintResult result = transport.submit("PRINT 1\r\n", queue, PrinterProfile());
    // TMPDIR is restored before the checks so a failing check cannot leave it pointing at the
    // file.
    qputenv("TMPDIR", tmp);
    QVERIFY(!result.ok);
    QCOMPARE(result.code, QStringLiteral("tempfile_open_failed"));
    QCOMPARE(result.message, QStringLiteral("Failed to create temporary print payload file."));
    QVERIFY(result.failureFlag);
    QVERIFY(result.jobId.isEmpty());
    // lp must not start once the payload file could not be created.
    QVERIFY(!QFile::exists(ran));
}

void DesktopQueueTest::submit_emptyPayload_isSubmitted()
{
    // [ -s FILE ] is true for a file with any bytes, so the script refuses a non-empty payload
    // file and answers with job E-1 otherwise.
    script(QStringLiteral("lp"), QStringLiteral("[ -s \"$5\" ] && exit 1; echo 'request id is E-1'"));
    QueueRawTransport transport;
    PrinterDescriptor queue;
    queue.id = QStringLiteral("E");
    // An empty payload is passed to lp, unlike the WinSpool bridge, which rejects it as
    // empty_payload.
    const PrintResult result = transport.submit(QByteArray(), queue, PrinterProfile());
    QVERIFY(result.ok);
    QCOMPARE(result.jobId, QStringLiteral("E-1"));
}

QTEST_GUILESS_MAIN(DesktopQueueTest)
#include "tst_desktopqueue.moc"
