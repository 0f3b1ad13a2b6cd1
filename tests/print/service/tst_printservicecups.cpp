#include "cupsscheduler.h"
#include "desktopqueuediscovery.h"
#include "documentopener.h"
#include "goldenfiles.h"
#include "labelpayloads.h"
#include "printservice.h"
#include "queuerawtransport.h"
#include "socketprinter.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>

namespace {

class NoViewer : public DocumentOpener
{
public:
    void open(const QUrl &) override {}
};

} // namespace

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
    void qml_reachesThePrintServiceAndPrints();
    void startup_setsTheContextPropertyBeforeTheRootLoads();

private:
    bool receivedGolden(int before, const QString &golden);

    CupsScheduler m_cups;
    SocketPrinter m_printer;
};

void PrintServiceCupsTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Lumiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumiro"));
    QString error;
    QVERIFY2(m_printer.start(&error), qPrintable(error));
    QVERIFY2(m_cups.start(&error), qPrintable(error));
    QVERIFY2(m_cups.addRawQueue(QStringLiteral("Shop_Label"), m_printer.port(), {}, &error),
             qPrintable(error));
}

void PrintServiceCupsTest::cleanupTestCase()
{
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
    const bool same = GoldenFiles::matches(golden, m_printer.jobs().at(before), &why);
    if (!same)
        qWarning("%s", qPrintable(why));
    return same;
}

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

    PrintService service;
    QVERIFY2(service.refreshPrinters(), qPrintable(service.lastError()));
    QCOMPARE(service.printerIds(), QStringList{"Shop_Label"});
    QCOMPARE(service.currentPrinterId(), QStringLiteral("Shop_Label"));

    const int before = m_printer.jobCount();
    const bool printed = selfTest ? service.testPrint()
                                  : service.printLabelWithTemplate(templateId, payload, 1);
    QVERIFY2(printed, qPrintable(service.lastError()));
    QVERIFY2(service.statusMessage().startsWith(QStringLiteral("Print job submitted via ")),
             qPrintable(service.statusMessage()));
    QVERIFY(receivedGolden(before, golden));
}

void PrintServiceCupsTest::desktopQueueSetup_printsByteForByte()
{
    PrintService service;
    service.setDiscovery(new DesktopQueueDiscovery);
    service.registerTransport(new QueueRawTransport);
    QVERIFY2(service.refreshPrinters(), qPrintable(service.lastError()));
    QVERIFY(service.selectPrinter(QStringLiteral("Shop_Label")));

    const int before = m_printer.jobCount();
    QVERIFY2(service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()),
             qPrintable(service.lastError()));
    QVERIFY2(service.statusMessage().startsWith(QStringLiteral("Print job submitted via Shop_Label-")),
             qPrintable(service.statusMessage()));
    QVERIFY(receivedGolden(before, QStringLiteral("print/golden/weight_label.tspl")));
}

void PrintServiceCupsTest::printerRemovedAfterDiscovery_failsWithTheOpenError()
{
    QString error;
    QVERIFY2(m_cups.addRawQueue(QStringLiteral("Temp_Label"), m_printer.port(), {}, &error),
             qPrintable(error));
    PrintService service;
    service.setDocumentOpener(std::make_unique<NoViewer>());
    QVERIFY(service.refreshPrinters());
    QVERIFY(service.selectPrinter(QStringLiteral("Temp_Label")));
    QVERIFY(m_cups.removeQueue(QStringLiteral("Temp_Label")));

    const QString status = service.statusMessage();
    const int before = m_printer.jobCount();
    QVERIFY(!service.printLabelWithTemplate(QStringLiteral("weight_label"), LabelPayloads::weightLabel()));
    QCOMPARE(service.lastError(), QStringLiteral("Failed to open Windows printer 'Temp_Label'."));
    QCOMPARE(service.statusMessage(), status);
    QVERIFY(!service.busy());
    QCOMPARE(m_printer.jobCount(), before);
}

void PrintServiceCupsTest::qml_reachesThePrintServiceAndPrints()
{
    PrintService service;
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
    const int before = m_printer.jobCount();
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QVERIFY(probe->property("refreshed").toBool());
    QCOMPARE(probe->property("names").toStringList(), QStringList{"Shop_Label"});
    QCOMPARE(probe->property("current").toString(), QStringLiteral("Shop_Label"));
    QCOMPARE(probe->property("templates").toList().size(), 2);
    QVERIFY(probe->property("printed").toBool());
    QVERIFY(probe->property("status").toString().startsWith(QStringLiteral("Print job submitted via ")));
    QVERIFY(!probe->property("missing").toBool());
    QCOMPARE(probe->property("error").toString(), QStringLiteral("Printer 'Nowhere' was not found."));
    QVERIFY(receivedGolden(before, QStringLiteral("print/golden/weight_label.tspl")));
}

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
