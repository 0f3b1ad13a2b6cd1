/*
 * Runs the print service end to end against a private CUPS scheduler whose raw queues forward to
 * an in-process socket printer, so each print can be checked as the exact bytes that arrive.
 * initTestCase starts the socket printer, then the scheduler, then adds the shop printer's raw
 * queue. Each test builds its own PrintService, refreshes it through PrinterList, and reads what
 * the socket printer received from the job count taken just before printing. Tests that add their
 * own queues remove them again when they pass, so later tests see only the shared queue. Other
 * cases cover stopped queues, a vanished printer, a PostScript queue, a silent scheduler, QML
 * access and a startup probe process.
 */
#include "cupsscheduler.h"
#include "goldenfiles.h"
#include "labelpayloads.h"
#include "print/discovery/desktopqueuediscovery.h"
#include "print/service/printservice.h"
#include "print/transports/queuerawtransport.h"
#include "print/transports/winspoolbridge.h"
#include "printerlist.h"
#include "printtestbed.h"
#include "socketprinter.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>

// The print service as the application sets it up, printing to queues of a
// private CUPS scheduler that lead to a socket printer.
class PrintServiceCupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void defaultSetup_printsEveryLabelKindByteForByte_data();
    void defaultSetup_printsEveryLabelKindByteForByte();
    void desktopQueueSetup_printsByteForByte();
    void printerRemovedAfterDiscovery_failsWithTheOpenError();
    void stoppedQueue_isNotAvailableAndNothingIsPrintedLater_data();
    void stoppedQueue_isNotAvailableAndNothingIsPrintedLater();
    void vanishedSocketPrinter_jobIsCancelledAndThePrintFails();
    void postScriptQueue_isNeverSentTspl();
    void unansweringScheduler_refreshNeverHoldsTheGuiThread();
    void qml_reachesThePrintServiceAndPrints();
    void startup_setsTheContextPropertyBeforeTheRootLoads();

private:
    // Waits up to 20 s for the job count to pass before, then compares the job at index before
    // with the golden file. On a mismatch it logs the reason as a warning, so the QVERIFY at the
    // call site only sees false.
    bool receivedGolden(int before, const QString &golden);
    // Asks the scheduler through lpstat -o for the queue's jobs that are not completed. Empty
    // trimmed output means no job waits.
    static QString jobsNotCompleted(const QString &queue);

    // Shared by every test. It is started in initTestCase and stopped in cleanupTestCase, and it
    // holds the shop printer's raw queue for the whole run.
    CupsScheduler m_cups;
    // Every queue in these tests points at this socket printer, except the one the
    // vanished-printer test starts itself. Its job count is the base each print is measured from.
    SocketPrinter m_printer;
};

// The socket printer is started first so its port exists when the shop printer's queue is added to
// point at it. The empty third argument is where the PostScript test passes a printer description.
void PrintServiceCupsTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
    QString error;
    QVERIFY2(m_printer.start(&error), qPrintable(error));
    QVERIFY2(m_cups.start(&error), qPrintable(error));
    QVERIFY2(m_cups.addRawQueue(shopPrinter().id, m_printer.port(), {}, &error),
             qPrintable(error));
}

void PrintServiceCupsTest::cleanupTestCase()
{
    // Stops the scheduler before the printer it forwards to, the reverse of the start order.
    m_cups.stop();
    m_printer.stop();
}

bool PrintServiceCupsTest::receivedGolden(int before, const QString &golden)
{
    if (!m_printer.waitForJobs(before + 1, 20000)) {
        qWarning("the socket printer received nothing");
        return false;
    }
    QString why;
    // jobs().at(before) picks by index. With before = 3, the fourth job received is the one
    // compared, so a job left by an earlier test or row is never mistaken for this one.
    const bool same = GoldenFiles::matches(golden, m_printer.jobs().at(before), &why);
    if (!same)
        qWarning("%s", qPrintable(why));
    return same;
}

// Each row names a template and payload, or sets selfTest so testPrint is used instead. The golden
// file holds the exact bytes expected. The self-test row leaves templateId and payload empty
// because that path does not read them.
void PrintServiceCupsTest::defaultSetup_printsEveryLabelKindByteForByte_data()
{
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<bool>("selfTest");
    QTest::addColumn<QString>("golden");
    QTest::newRow("weight label") << "weight_label" << LabelPayloads::weightLabel() << false
                                  << "print/golden/weight_label.tspl";
    QTest::newRow("tpl1") << "tpl1" << LabelPayloads::ticketRow() << false << "print/golden/tpl1_payload.tspl";
    QTest::newRow("tpl2") << "tpl2" << LabelPayloads::ticketRow() << false << "print/golden/tpl2_payload.tspl";
    QTest::newRow("test print") << "" << QVariantMap() << true
                                << "print/golden/sample_label_self_test.tspl";
}

void PrintServiceCupsTest::defaultSetup_printsEveryLabelKindByteForByte()
{
    QFETCH(QString, templateId);
    QFETCH(QVariantMap, payload);
    QFETCH(bool, selfTest);
    QFETCH(QString, golden);

    // A service with no setup of its own, as the application builds it. The refresh must find
    // exactly the shop printer and select it with no selectPrinter call.
    PrintService service;
    QVERIFY2(PrinterList::refresh(service), qPrintable(service.lastError()));
    QCOMPARE(service.printerIds(), QStringList{shopPrinter().id});
    QCOMPARE(service.currentPrinterId(), shopPrinter().id);

    // Taken before printing, so receivedGolden compares the job this print caused.
    const int before = m_printer.jobCount();
    const bool printed = selfTest ? service.testPrint()
                                  : service.printLabelWithTemplate(templateId, payload, 1);
    QVERIFY2(printed, qPrintable(service.lastError()));
    QVERIFY2(service.statusMessage().startsWith(QStringLiteral("Print job submitted via ")),
             qPrintable(service.statusMessage()));
    QVERIFY(receivedGolden(before, golden));
}

// Swaps in desktop queue discovery and the raw queue transport. The status must then name the shop
// printer's id followed by a dash; only that prefix is checked.
void PrintServiceCupsTest::desktopQueueSetup_printsByteForByte()
{
    PrintService service;
    service.setDiscovery(new DesktopQueueDiscovery);
    service.registerTransport(new QueueRawTransport);
    QVERIFY2(PrinterList::refresh(service), qPrintable(service.lastError()));
    QVERIFY(service.selectPrinter(shopPrinter().id));

    const int before = m_printer.jobCount();
    QVERIFY2(service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()),
             qPrintable(service.lastError()));
    QVERIFY2(service.statusMessage().startsWith(QStringLiteral("Print job submitted via %1-").arg(shopPrinter().id)),
             qPrintable(service.statusMessage()));
    QVERIFY(receivedGolden(before, QStringLiteral("print/golden/weight_label.tspl")));
}

void PrintServiceCupsTest::printerRemovedAfterDiscovery_failsWithTheOpenError()
{
    QString error;
    QVERIFY2(m_cups.addRawQueue(QStringLiteral("Temp_Label"), m_printer.port(), {}, &error),
             qPrintable(error));
    PrintService service;
    // The opener is handed over as a unique_ptr, so the service owns it from here.
    service.setDocumentOpener(std::make_unique<RecordingOpener>());
    QVERIFY(PrinterList::refresh(service));
    QVERIFY(service.selectPrinter(QStringLiteral("Temp_Label")));
    // Removed after selection, so the service still holds Temp_Label as current and the failure
    // comes from opening the printer, not from discovery.
    QVERIFY(m_cups.removeQueue(QStringLiteral("Temp_Label")));

    const QString status = service.statusMessage();
    const int before = m_printer.jobCount();
    QVERIFY(!service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()));
    QCOMPARE(service.lastError(), QStringLiteral("Failed to open Windows printer 'Temp_Label'."));
    // A failed print must leave the status message as it was, clear busy and send no bytes to the
    // socket printer.
    QCOMPARE(service.statusMessage(), status);
    QVERIFY(!service.busy());
    QCOMPARE(m_printer.jobCount(), before);
}

QString PrintServiceCupsTest::jobsNotCompleted(const QString &queue)
{
    QString output;
    CupsScheduler::runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &output);
    return output.trimmed();
}

// The queue is disabled either before discovery or after the printer is selected. Both orders must
// end in the same refused print.
void PrintServiceCupsTest::stoppedQueue_isNotAvailableAndNothingIsPrintedLater_data()
{
    QTest::addColumn<bool>("stoppedBeforeDiscovery");
    QTest::newRow("stopped before the refresh") << true;
    QTest::newRow("stopped after the refresh") << false;
}

// When stopped before the refresh, the queue is still listed by printerIds but left out of
// availablePrinterIds. When stopped after, it is listed as available and selected first. Either
// way the print must fail with the stopped message and leave no job in the queue.
void PrintServiceCupsTest::stoppedQueue_isNotAvailableAndNothingIsPrintedLater()
{
    QFETCH(bool, stoppedBeforeDiscovery);
    const QString queue = QStringLiteral("Stopped_Label");
    QString error;
    QVERIFY2(m_cups.addRawQueue(queue, m_printer.port(), {}, &error), qPrintable(error));
    if (stoppedBeforeDiscovery)
        QVERIFY(m_cups.disableQueue(queue));

    PrintService service;
    QVERIFY(PrinterList::refresh(service));
    QVERIFY(service.printerIds().contains(queue));
    QCOMPARE(service.availablePrinterIds().contains(queue), !stoppedBeforeDiscovery);
    QVERIFY(service.availablePrinterIds().contains(shopPrinter().id));
    QVERIFY(service.selectPrinter(queue));
    if (!stoppedBeforeDiscovery)
        QVERIFY(m_cups.disableQueue(queue));

    const int before = m_printer.jobCount();
    const QString status = service.statusMessage();
    QVERIFY(!service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()));
    QCOMPARE(service.lastError(),
             QStringLiteral("Printer 'Stopped_Label' is stopped or offline; nothing was printed."));
    QCOMPARE(service.statusMessage(), status);
    QVERIFY(!service.busy());
    QCOMPARE(jobsNotCompleted(queue), QString()); // no job waits in the queue

    // Started again, the queue has nothing to print late.
    QVERIFY(CupsScheduler::runTool(QStringLiteral("cupsenable"), {queue}, nullptr));
    // Waits 1.5 s for a job that must not come, so a false from waitForJobs is the pass.
    QVERIFY(!m_printer.waitForJobs(before + 1, 1500));
    QVERIFY(m_cups.removeQueue(queue));
}

// A second socket printer on its own port is started only so its queue is discovered as available.
// It is then stopped before printing, so the scheduler has nowhere to send the job.
void PrintServiceCupsTest::vanishedSocketPrinter_jobIsCancelledAndThePrintFails()
{
    SocketPrinter gone;
    QString error;
    QVERIFY2(gone.start(&error), qPrintable(error));
    const QString queue = QStringLiteral("Gone_Label");
    QVERIFY2(m_cups.addRawQueue(queue, gone.port(), {}, &error), qPrintable(error));
    PrintService service;
    QVERIFY(PrinterList::refresh(service));
    QVERIFY(service.availablePrinterIds().contains(queue));
    QVERIFY(service.selectPrinter(queue));
    gone.stop(); // the printer is switched off after discovery

    // The window keeps painting while the job is followed: a timer on the
    // GUI thread goes on firing during the print call.
    WinSpoolBridge::sharedBridge()->setJobTimeLimit(3000);
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    int ticks = 0;
    QTimer frame;
    frame.setInterval(10);
    // Records the largest gap between ticks. Ticks fire only while the event loop runs during
    // printLabelWithTemplate, so more than 20 ticks and no gap as long as 500 ms show the call did
    // not hold the GUI thread.
    connect(&frame, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        longestStall = qMax(longestStall, now - lastTick);
        lastTick = now;
        ++ticks;
    });
    clock.start();
    frame.start();
    const bool printed = service.printLabelWithTemplate(QStringLiteral("weight_label"),
                                                        LabelPayloads::weightLabel());
    const qint64 took = clock.elapsed();
    frame.stop();
    WinSpoolBridge::sharedBridge()->setJobTimeLimit(WinSpoolBridge::defaultJobTimeLimitMs);

    QVERIFY(!printed);
    // The scheduler keeps trying to connect (not printed in time), or gives
    // up and stops the queue: either way the job is cancelled and said so.
    const QString said = service.lastError();
    const bool notInTime = said.startsWith(
            QStringLiteral("Printer 'Gone_Label' did not print the label within 3 s"));
    const bool stopped = said.startsWith(QStringLiteral("Printer 'Gone_Label' is stopped"));
    QVERIFY2((notInTime || stopped) && said.contains(QLatin1String("cancelled")), qPrintable(said));
    QVERIFY(!service.busy());
    // Every outcome must take under 20 s. A not-in-time message must also come no sooner than the
    // 3 s limit, so it cannot be reported before the limit has passed.
    QVERIFY2(took < 20000 && (!notInTime || took >= 3000), qPrintable(QString::number(took)));
    // A behaviour check with a wide margin, not a measurement.
    QVERIFY2(ticks > 20 && longestStall < 500,
             qPrintable(QStringLiteral("%1 ticks, longest stall %2 ms").arg(ticks).arg(longestStall)));
    // A cancelled job must not remain in the queue.
    QCOMPARE(jobsNotCompleted(queue), QString());
    QVERIFY(m_cups.removeQueue(queue));
}

// The queue carries a PostScript printer description that no built-in profile matches. testPrint
// therefore fails before anything is submitted: no job is left in the queue and none reaches the
// socket printer.
void PrintServiceCupsTest::postScriptQueue_isNeverSentTspl()
{
    const QString queue = QStringLiteral("Office_PostScript");
    QString error;
    QVERIFY2(m_cups.addRawQueue(queue, m_printer.port(), QStringLiteral("Generic PostScript Printer"),
                                &error),
             qPrintable(error));
    PrintService service;
    QVERIFY(PrinterList::refresh(service));
    QVERIFY(service.selectPrinter(queue));
    // The current printer name joins the queue name and the description in parentheses. The
    // failure message quotes this same string as the descriptor that profiles are matched against.
    QCOMPARE(service.currentPrinterName(), QStringLiteral("Office_PostScript (Generic PostScript Printer)"));

    const int before = m_printer.jobCount();
    QVERIFY(!service.testPrint());
    QCOMPARE(service.lastError(),
             QStringLiteral("No built-in printer profile matched descriptor "
                            "'Office_PostScript (Generic PostScript Printer)'."));
    QCOMPARE(jobsNotCompleted(queue), QString());
    QCOMPARE(m_printer.jobCount(), before);
    QVERIFY(m_cups.removeQueue(queue));
}

// The first refresh runs against the real scheduler. Then CUPS_SERVER points at a server that
// accepts the connection and never answers. For about 1.5 s a 5 ms frame timer measures GUI stalls
// while a 100 ms timer keeps calling refreshPrinters. Each call must return within 100 ms, no
// printersChanged may be emitted, and the earlier list and selection must stay as they were.
void PrintServiceCupsTest::unansweringScheduler_refreshNeverHoldsTheGuiThread()
{
    // A scheduler that takes the connection and never says a word.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // Saved so the scheduler address can be put back once the silent server is no longer needed.
    const QByteArray scheduler = qgetenv("CUPS_SERVER");

    PrintService service;
    QVERIFY(PrinterList::refresh(service));
    const QStringList printers = service.printerIds();
    QVERIFY(printers.contains(shopPrinter().id));
    // Created after the first refresh, so it counts only signals from refreshes against the silent
    // server.
    QSignalSpy listed(&service, &PrintService::printersChanged);

    qputenv("CUPS_SERVER", QByteArrayLiteral("127.0.0.1:") + QByteArray::number(silent.serverPort()));
    QElapsedTimer clock;
    clock.start();
    qint64 longestRefresh = 0;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    QTimer frame;
    frame.setInterval(5);
    connect(&frame, &QTimer::timeout, this, [&] {
        longestStall = qMax(longestStall, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    QTimer footer; // the footer's refresh, faster
    footer.setInterval(100);
    connect(&footer, &QTimer::timeout, this, [&] {
        QElapsedTimer call;
        call.start();
        service.refreshPrinters();
        longestRefresh = qMax(longestRefresh, call.elapsed());
    });
    frame.start();
    footer.start();
    // QTRY_VERIFY_WITH_TIMEOUT spins the event loop, which is what lets both timers fire. It
    // passes once 1.5 s have gone, well inside its 5 s limit.
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() > 1500, 5000);
    footer.stop();
    frame.stop();
    // Restored before the checks, so a failing check does not leave later tests pointed at the
    // silent server.
    qputenv("CUPS_SERVER", scheduler);

    // Behaviour checks with wide margins: no refresh held the thread for
    // long, and nothing changed while no answer came.
    QVERIFY2(longestRefresh < 100, qPrintable(QString::number(longestRefresh)));
    QVERIFY2(longestStall < 150, qPrintable(QString::number(longestStall)));
    QCOMPARE(listed.count(), 0);
    QCOMPARE(service.printerIds(), printers);
    QCOMPARE(service.currentPrinterId(), shopPrinter().id);
}

// Each probe property is evaluated when the object is created, in declaration order: refresh, read
// names and current printer, list templates, print, read status, try an unknown printer, read the
// error. The error read last is the one the failed selectPrinter left, and the status read before
// it still shows the submitted print.
void PrintServiceCupsTest::qml_reachesThePrintServiceAndPrints()
{
    PrintService service;
    QVERIFY(PrinterList::refresh(service)); // the list is there when the probe prints
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("printService"), &service);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        QtObject {
            property bool refreshed: printService.refreshPrinters()
            property var names: printService.printerNames
            property string current: printService.currentPrinterName
            property var templates: printService.availableTemplates()
            property bool printed: printService.printLabelWithTemplate(
                "weight_label", { name: "红富士苹果", weight: "1.25", unit: "斤",
                                  total: "16.00", barcode: "6901234567892" }, 1)
            property string status: printService.statusMessage
            property bool missing: printService.selectPrinter("Nowhere")
            property string error: printService.lastError
        })",
                      QUrl(QStringLiteral("qrc:/probe.qml")));
    // Taken before create(), because the print runs while the probe's properties are evaluated.
    const int before = m_printer.jobCount();
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QVERIFY(probe->property("refreshed").toBool());
    QCOMPARE(probe->property("names").toStringList(), QStringList{shopPrinter().id});
    QCOMPARE(probe->property("current").toString(), shopPrinter().id);
    QCOMPARE(probe->property("templates").toList().size(), 2);
    QVERIFY(probe->property("printed").toBool());
    QVERIFY(probe->property("status").toString().startsWith(QStringLiteral("Print job submitted via ")));
    QVERIFY(!probe->property("missing").toBool());
    QCOMPARE(probe->property("error").toString(), QStringLiteral("Printer 'Nowhere' was not found."));
    QVERIFY(receivedGolden(before, QStringLiteral("print/golden/weight_label.tspl")));
}

// Runs the startup probe program as its own process, with an environment variable pointing it at
// the probe QML file and its output forwarded to the test log. The test waits up to 60 s and
// requires a normal exit with exit code 3; a crash or any other code fails.
void PrintServiceCupsTest::startup_setsTheContextPropertyBeforeTheRootLoads()
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMIRO_PROBE_ROOT"), QStringLiteral(PRINT_SERVICE_PROBE_QML));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(QStringLiteral(STARTUP_PROBE), {});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 3);
}

QTEST_MAIN(PrintServiceCupsTest)
#include "tst_printservicecups.moc"
