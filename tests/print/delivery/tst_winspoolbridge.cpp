/*
 * Tests WinSpoolBridge, WinSpoolDiscovery and WinSpoolTransport against a ScriptedSpoolerApi. Each
 * test gives it a printer list, a failing step with an error code, or a short write, and then
 * reads back the recorded calls and the received bytes. The bridge turns spooler entries into
 * descriptors and prints a payload as one RAW document in a fixed order: open, startDoc,
 * startPage, write, endPage, endDoc, close. Discovery and transport hold a bridge pointer and
 * report a missing bridge themselves. entry() fills in the fields the tests do not vary.
 */
#include "print/discovery/winspooldiscovery.h"
#include "print/transports/winspoolbridge.h"
#include "print/transports/winspooltransport.h"
#include "printtestbed.h"
#include "scriptedspoolerapi.h"

#include <QtTest>

namespace {

// Every entry has the same driver and port; the blanks around the driver name test the trimming
// seen in the first test.
SpoolerPrinterEntry entry(const QString &name, const QString &share = {}, quint32 status = 0,
                          quint32 attributes = 0)
{
    SpoolerPrinterEntry printer;
    printer.printerName = name;
    printer.shareName = share;
    printer.driverName = QStringLiteral(" Shop TSC Driver ");
    printer.portName = QStringLiteral("USB001");
    printer.status = status;
    printer.attributes = attributes;
    return printer;
}

} // namespace

class WinSpoolBridgeTest : public QObject
{
    Q_OBJECT

private slots:
    void enumerate_buildsDescriptorsFromEntries();
    void enumerate_failures_data();
    void enumerate_failures();
    void printRaw_writesWholePayloadInOneRawDocument();
    void printRaw_failures_data();
    void printRaw_failures();
    void printRaw_partialWrite_reportsWriteFaultAndStillEndsTheJob();
    void errorText_unknownCode_namesTheNumber();
    void withoutBridge_discoveryAndTransportReportIt();
    void discovery_keepsTheBridgesErrorText();
};

void WinSpoolBridgeTest::enumerate_buildsDescriptorsFromEntries()
{
    ScriptedSpoolerApi spooler;
    // Names are trimmed, an all-blank name is dropped, and a share name that differs from the
    // printer name is added in brackets; Counter's identical share is not repeated.
    spooler.printers = {entry(QStringLiteral(" Shop TSC-1 "), QStringLiteral("Labels")),
                        entry(QStringLiteral("Counter"), QStringLiteral("Counter"),
                              SpoolerStatus::Offline, SpoolerAttribute::Default),
                        entry(QStringLiteral("  ")),
                        entry(QStringLiteral("Paused"), {},
                              SpoolerStatus::Paused | SpoolerStatus::PaperOut | SpoolerStatus::Busy),
                        entry(QStringLiteral("Broken"), {}, SpoolerStatus::Error),
                        entry(QStringLiteral("Gone"), {}, SpoolerStatus::NotAvailable)};
    WinSpoolBridge bridge(&spooler);
    QString error = QStringLiteral("stale");
    const QList<PrinterDescriptor> printers = bridge.enumeratePrinters(&error);

    QVERIFY(error.isEmpty());
    // Listing takes two spooler calls; the first is recorded as enum:6:0.
    QCOMPARE(spooler.calls.size(), 2);
    QCOMPARE(spooler.calls.at(0), QStringLiteral("enum:6:0"));
    QStringList ids, names;
    QList<bool> available;
    for (const PrinterDescriptor &printer : printers) {
        ids << printer.id;
        names << printer.name;
        available << printer.available;
    }
    QCOMPARE(ids, QStringList({"Shop TSC-1", "Counter", "Paused", "Broken", "Gone"}));
    QCOMPARE(names, QStringList({"Shop TSC-1 (Labels)", "Counter", "Paused", "Broken", "Gone"}));
    // Paused counts as unavailable: a paused printer holds the job.
    QCOMPARE(available, QList<bool>({true, false, false, false, false}));
    const PrinterDescriptor &first = printers.constFirst();
    QCOMPARE(first.backend, QStringLiteral("windows-native"));
    QCOMPARE(first.driver, QStringLiteral("Shop TSC Driver"));
    QCOMPARE(first.port, QStringLiteral("USB001"));
    QCOMPARE(first.transportKind, int(PrinterTransportKind::WinSpool));
    QVERIFY(!first.isDefault);
    // The Default attribute sets isDefault only on Counter.
    QVERIFY(printers.at(1).isDefault);
}

void WinSpoolBridgeTest::enumerate_failures_data()
{
    QTest::addColumn<quint32>("enumError");
    QTest::addColumn<bool>("grows");
    QTest::addColumn<QString>("expectedError");

    // No printers is not an error, even when the spooler reports the buffer code, so the error is
    // cleared to empty.
    QTest::newRow("no printers") << quint32(0) << false << QString();
    QTest::newRow("no printers, buffer code") << quint32(SpoolerError::InsufficientBuffer) << false
                                              << QString();
    QTest::newRow("spooler unavailable")
            << quint32(SpoolerError::SpoolerUnavailable) << false
            << "EnumPrintersW failed: The print spooler is not available.";
    // Codes without a known text are named by their number.
    QTest::newRow("unknown code") << quint32(4242) << false
                                  << "EnumPrintersW failed: Windows error 4242";
    // listingGrows adds a printer between the two calls, so the second call still finds the buffer
    // too small and the listing fails.
    QTest::newRow("printer added between the calls")
            << quint32(0) << true
            << "EnumPrintersW failed: The buffer is too small for the printer list.";
}

void WinSpoolBridgeTest::enumerate_failures()
{
    QFETCH(quint32, enumError);
    QFETCH(bool, grows);
    QFETCH(QString, expectedError);

    ScriptedSpoolerApi spooler;
    if (grows)
        spooler.printers = {entry(QStringLiteral("Lab1"))};
    spooler.enumError = enumError;
    spooler.listingGrows = grows;
    WinSpoolBridge bridge(&spooler);
    // 'stale' shows that the error is always overwritten, and cleared when there is nothing to
    // report.
    QString error = QStringLiteral("stale");
    QVERIFY(bridge.enumeratePrinters(&error).isEmpty());
    QCOMPARE(error, expectedError);
    // A null error pointer is allowed on failure too.
    QVERIFY(bridge.enumeratePrinters(nullptr).isEmpty());
}

void WinSpoolBridgeTest::printRaw_writesWholePayloadInOneRawDocument()
{
    ScriptedSpoolerApi spooler;
    WinSpoolBridge bridge(&spooler);
    // The explicit length of 31 (18 bytes of SIZE line, 11 of PRINT line, then NUL and 0xff) keeps
    // the binary tail.
    const QByteArray payload("SIZE 60 mm,40 mm\r\nPRINT 1,1\r\n\x00\xff", 31);
    const PrintResult result = bridge.printRaw(payload, shopPrinter());

    QVERIFY(result.ok);
    QVERIFY(result.code.isEmpty());
    QVERIFY(result.message.isEmpty());
    QCOMPARE(result.detail, QStringLiteral("Wrote 31 bytes to Windows spooler."));
    // The job id comes from startDoc: rows that fail at startDoc have none, while later failures
    // keep 42.
    QCOMPARE(result.jobId, QStringLiteral("42"));
    QVERIFY(!result.failureFlag);
    QCOMPARE(spooler.received, payload);
    // One write carries the whole payload between startPage and endPage; the document is named
    // 'Tarvos Label Job' with datatype RAW.
    QCOMPARE(spooler.calls,
             QStringList({"open:" + shopPrinter().id, "startDoc:Tarvos Label Job:RAW:null", "startPage",
                          "write:31", "endPage", "endDoc", "close"}));
}

void WinSpoolBridgeTest::printRaw_failures_data()
{
    QTest::addColumn<bool>("validDescriptor");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("failingStep");
    QTest::addColumn<quint32>("failingCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("failureFlag");
    QTest::addColumn<QString>("jobId");
    QTest::addColumn<QStringList>("calls");

    const QByteArray label("PRINT 1\r\n");
    const QString name = shopPrinter().name;
    const QString opened = QStringLiteral("open:") + shopPrinter().id;
    // An invalid descriptor and an empty payload are rejected before the spooler is opened, so no
    // calls are recorded and failureFlag is false.
    QTest::newRow("invalid descriptor") << false << label << 0 << quint32(0) << "invalid_printer"
                                        << "Printer descriptor is invalid." << "" << false << ""
                                        << QStringList();
    QTest::newRow("empty payload") << true << QByteArray() << 0 << quint32(0) << "empty_payload"
                                   << "Print payload is empty." << "" << false << ""
                                   << QStringList();
    QTest::newRow("printer removed")
            << true << label << int(ScriptedSpoolerApi::Open) << quint32(SpoolerError::PrinterNotFound)
            << "windows_open_printer_failed" << QStringLiteral("Failed to open Windows printer '%1'.").arg(name)
            << "The printer could not be found." << true << "" << QStringList({opened});
    QTest::newRow("invalid printer name")
            << true << label << int(ScriptedSpoolerApi::Open) << quint32(SpoolerError::InvalidPrinterName)
            << "windows_open_printer_failed" << QStringLiteral("Failed to open Windows printer '%1'.").arg(name)
            << "The printer name is not valid." << true << "" << QStringList({opened});
    // Access denied is the only open error here that leaves failureFlag false.
    QTest::newRow("access denied")
            << true << label << int(ScriptedSpoolerApi::Open) << quint32(SpoolerError::AccessDenied)
            << "windows_open_printer_failed" << QStringLiteral("Failed to open Windows printer '%1'.").arg(name)
            << "Access is denied." << false << "" << QStringList({opened});
    // Once open has succeeded, close always follows; a failed startDoc skips endDoc because no
    // document was started.
    QTest::newRow("start doc")
            << true << label << int(ScriptedSpoolerApi::StartDoc) << quint32(SpoolerError::NotReady)
            << "windows_start_doc_failed" << QStringLiteral("Failed to start Windows print job for '%1'.").arg(name)
            << "The printer is not accepting jobs." << true << ""
            << QStringList({opened, "startDoc:Tarvos Label Job:RAW:null", "close"});
    // A failed startPage still ends the document and keeps the job id.
    QTest::newRow("start page")
            << true << label << int(ScriptedSpoolerApi::StartPage) << quint32(SpoolerError::GeneralFailure)
            << "windows_start_page_failed" << QStringLiteral("Failed to start Windows print page for '%1'.").arg(name)
            << "The print spooler could not complete the request." << true << "42"
            << QStringList({opened, "startDoc:Tarvos Label Job:RAW:null", "startPage",
                            "endDoc", "close"});
    // A failed write still runs endPage and endDoc; the detail appends the count, here 0 of the 9
    // bytes of 'PRINT 1\r\n'.
    QTest::newRow("write")
            << true << label << int(ScriptedSpoolerApi::Write) << quint32(SpoolerError::SpoolerUnavailable)
            << "windows_write_printer_failed" << QStringLiteral("Failed to write RAW data to Windows printer '%1'.").arg(name)
            << "The print spooler is not available. (written 0 of 9 bytes)" << true << "42"
            << QStringList({opened, "startDoc:Tarvos Label Job:RAW:null", "startPage",
                            "write:9", "endPage", "endDoc", "close"});
    // Failures in endPage and endDoc come after the full sequence has run, so their call lists
    // match a successful job.
    QTest::newRow("end page")
            << true << label << int(ScriptedSpoolerApi::EndPage) << quint32(SpoolerError::InvalidHandle)
            << "windows_end_page_failed" << QStringLiteral("Failed to finalize Windows print page for '%1'.").arg(name)
            << "The printer handle is not valid." << true << "42"
            << QStringList({opened, "startDoc:Tarvos Label Job:RAW:null", "startPage",
                            "write:9", "endPage", "endDoc", "close"});
    // 777777 has no text of its own, so it is reported by number.
    QTest::newRow("end doc")
            << true << label << int(ScriptedSpoolerApi::EndDoc) << quint32(777777)
            << "windows_end_doc_failed" << QStringLiteral("Failed to finalize Windows print job for '%1'.").arg(name)
            << "Windows error 777777" << true << "42"
            << QStringList({opened, "startDoc:Tarvos Label Job:RAW:null", "startPage",
                            "write:9", "endPage", "endDoc", "close"});
}

void WinSpoolBridgeTest::printRaw_failures()
{
    QFETCH(bool, validDescriptor);
    QFETCH(QByteArray, payload);
    QFETCH(int, failingStep);
    QFETCH(quint32, failingCode);

    ScriptedSpoolerApi spooler;
    spooler.failingStep = ScriptedSpoolerApi::Step(failingStep);
    spooler.failingCode = failingCode;
    WinSpoolBridge bridge(&spooler);
    // Going through the transport checks that the bridge's codes, texts and calls reach the caller
    // as they are.
    WinSpoolTransport transport(&bridge);
    PrinterDescriptor descriptor = shopPrinter();
    // An empty id makes the descriptor invalid.
    if (!validDescriptor)
        descriptor.id.clear();
    const PrintResult result = transport.submit(payload, descriptor, PrinterProfile());

    QVERIFY(!result.ok);
    QTEST(result.code, "code");
    QTEST(result.message, "message");
    QTEST(result.detail, "detail");
    QTEST(result.failureFlag, "failureFlag");
    QTEST(result.jobId, "jobId");
    QTEST(spooler.calls, "calls");
}

void WinSpoolBridgeTest::printRaw_partialWrite_reportsWriteFaultAndStillEndsTheJob()
{
    ScriptedSpoolerApi spooler;
    // The write reports only 4 of the 9 bytes; the bridge treats the short write as a failed write
    // and says how much was written.
    spooler.partialWrite = 4;
    WinSpoolBridge bridge(&spooler);
    const PrintResult result = bridge.printRaw(QByteArray("PRINT 1\r\n"), shopPrinter());

    QVERIFY(!result.ok);
    QCOMPARE(result.code, QStringLiteral("windows_write_printer_failed"));
    QCOMPARE(result.detail,
             QStringLiteral("The data could not be written to the printer. (written 4 of 9 bytes)"));
    QVERIFY(result.failureFlag);
    QCOMPARE(result.jobId, QStringLiteral("42"));
    // mid(3) skips open, startDoc and startPage; the job is still ended and the printer closed
    // after the short write.
    QCOMPARE(spooler.calls.mid(3),
             QStringList({"write:9", "endPage", "endDoc", "close"}));
}

void WinSpoolBridgeTest::errorText_unknownCode_namesTheNumber()
{
    ScriptedSpoolerApi spooler;
    WinSpoolBridge bridge(&spooler);
    // Known codes map to fixed text; any other code becomes 'Windows error N'.
    QCOMPARE(bridge.errorText(3012), QStringLiteral("The printer could not be found."));
    QCOMPARE(bridge.errorText(123456), QStringLiteral("Windows error 123456"));
}

void WinSpoolBridgeTest::withoutBridge_discoveryAndTransportReportIt()
{
    WinSpoolDiscovery discovery(nullptr);
    // lastError is empty until the first discover.
    QVERIFY(discovery.lastError().isEmpty());
    QVERIFY(discovery.discover().isEmpty());
    QCOMPARE(discovery.lastError(), QStringLiteral("WinSpoolBridge is not configured."));

    WinSpoolTransport transport(nullptr);
    QCOMPARE(transport.kind(), int(PrinterTransportKind::WinSpool));
    // A missing bridge is checked first and does not set failureFlag.
    const PrintResult result = transport.submit("x", shopPrinter(), PrinterProfile());
    QVERIFY(!result.ok);
    QCOMPARE(result.code, QStringLiteral("windows_bridge_missing"));
    QCOMPARE(result.message, QStringLiteral("WinSpoolBridge is not configured."));
    QVERIFY(!result.failureFlag);
    QVERIFY(result.detail.isEmpty());
    QVERIFY(result.jobId.isEmpty());
    // Both classes must be QObjects deriving from their interfaces for inherits to succeed.
    QVERIFY(transport.inherits("IPrintTransport"));
    QVERIFY(discovery.inherits("IPrinterDiscovery"));
}

void WinSpoolBridgeTest::discovery_keepsTheBridgesErrorText()
{
    ScriptedSpoolerApi spooler;
    WinSpoolBridge bridge(&spooler);
    WinSpoolDiscovery discovery(&bridge);
    // The spooler is changed after the bridge is built, so the bridge reads its state on each
    // call; the discovery keeps the bridge's text word for word.
    spooler.enumError = SpoolerError::SpoolerUnavailable;
    QVERIFY(discovery.discover().isEmpty());
    QCOMPARE(discovery.lastError(),
             QStringLiteral("EnumPrintersW failed: The print spooler is not available."));
    spooler.enumError = SpoolerError::None;
    spooler.printers = {entry(QStringLiteral("Lab1"))};
    QCOMPARE(discovery.discover().size(), 1);
    // A successful discover clears the previous error.
    QVERIFY(discovery.lastError().isEmpty());
}

QTEST_GUILESS_MAIN(WinSpoolBridgeTest)
#include "tst_winspoolbridge.moc"
