/*
 * Tests three back ends that run no external tool: StaticPrinterDiscovery returning a list it was
 * given, MemoryPrintTransport keeping the last job, and the Android USB discovery and transport.
 * The Android ones are tested on top of an AndroidUsbBridge outside Android and with no bridge at
 * all. Each test builds its own objects, so nothing carries over between them.
 */
#include "print/discovery/androidusbdiscovery.h"
#include "print/discovery/staticprinterdiscovery.h"
#include "print/profiles/builtinprofileresolver.h"
#include "print/transports/androidusbbridge.h"
#include "print/transports/memoryprinttransport.h"
#include "print/transports/usbhosttransport.h"

#include <QtTest>

class OtherBackendsTest : public QObject
{
    Q_OBJECT

private slots:
    void staticDiscovery_answersItsListInOrder();
    void memoryTransport_keepsTheLastJob();
    void androidUsb_onTheDesktop_isUnavailable();
    void androidUsb_withoutBridge_saysSo();
};

void OtherBackendsTest::staticDiscovery_answersItsListInOrder()
{
    StaticPrinterDiscovery discovery;
    // A new discovery has an empty list and reports it without an error.
    QVERIFY(discovery.discover().isEmpty());
    PrinterDescriptor first, second;
    first.id = QStringLiteral("B");
    second.id = QStringLiteral("A");
    discovery.setPrinters({first, second});
    // Two rounds show that discover returns the same list each time, in the order given rather
    // than sorted by id.
    for (int round = 0; round < 2; ++round) {
        const QList<PrinterDescriptor> printers = discovery.discover();
        QCOMPARE(printers.size(), 2);
        QCOMPARE(printers.at(0).id, QStringLiteral("B"));
        QCOMPARE(printers.at(1).id, QStringLiteral("A"));
        QVERIFY(discovery.lastError().isEmpty());
    }
    discovery.setPrinters({});
    QVERIFY(discovery.discover().isEmpty());
    // inherits checks the QObject meta-object, so the discovery must be a QObject deriving from
    // IPrinterDiscovery.
    QVERIFY(discovery.inherits("IPrinterDiscovery"));
}

void OtherBackendsTest::memoryTransport_keepsTheLastJob()
{
    MemoryPrintTransport transport;
    // The default kind is Queue; a constructor argument, such as 3, replaces it.
    QCOMPARE(transport.kind(), int(PrinterTransportKind::Queue));
    QCOMPARE(MemoryPrintTransport(3).kind(), 3);
    PrinterDescriptor printer;
    printer.id = QStringLiteral("P1");
    // 37 escape bytes, so the detail must read 'Captured 37 bytes'.
    const QByteArray payload(37, '\x1b');
    const PrintResult result = transport.submit(
            payload, printer, BuiltInProfileResolver::genericTsplWindowsSpoolerProfile());
    QVERIFY(result.ok);
    QCOMPARE(result.detail, QStringLiteral("Captured 37 bytes in memory transport."));
    QCOMPARE(result.jobId, QStringLiteral("memory-job"));
    QCOMPARE(transport.lastPayload(), payload);
    QCOMPARE(transport.lastPrinterId(), QStringLiteral("P1"));
    // The profile id is taken from the profile passed to submit.
    QCOMPARE(transport.lastProfileId(), QStringLiteral("generic_tspl_windows_spooler"));

    // Each submit overwrites the captured job, so an empty submit with a default descriptor
    // succeeds and clears the payload and printer id.
    const PrintResult empty = transport.submit({}, PrinterDescriptor(), PrinterProfile());
    QVERIFY(empty.ok);
    QVERIFY(transport.lastPayload().isEmpty());
    QVERIFY(transport.lastPrinterId().isEmpty());
}

void OtherBackendsTest::androidUsb_onTheDesktop_isUnavailable()
{
    AndroidUsbBridge bridge;
    // Outside Android builds the bridge reports unavailable, and discovery and transport both pass
    // on the same message.
    QVERIFY(!bridge.isAvailable());
    AndroidUsbDiscovery discovery(&bridge);
    QVERIFY(discovery.discover().isEmpty());
    QCOMPARE(discovery.lastError(),
             QStringLiteral("Android USB Host is only available on Android builds."));

    UsbHostTransport transport(&bridge);
    QCOMPARE(transport.kind(), int(PrinterTransportKind::UsbHost));
    PrinterDescriptor printer;
    printer.id = QStringLiteral("usb");
    const PrintResult result = transport.submit("PRINT 1\r\n", printer, PrinterProfile());
    QVERIFY(!result.ok);
    QCOMPARE(result.code, QStringLiteral("unsupported_platform"));
    QCOMPARE(result.message, QStringLiteral("Android USB Host is only available on Android builds."));
    // An unsupported platform does not set failureFlag and leaves the detail empty.
    QVERIFY(!result.failureFlag);
    QVERIFY(result.detail.isEmpty());
}

void OtherBackendsTest::androidUsb_withoutBridge_saysSo()
{
    // A null bridge is accepted and reported as a message by both classes.
    AndroidUsbDiscovery discovery(nullptr);
    QVERIFY(discovery.discover().isEmpty());
    QCOMPARE(discovery.lastError(), QStringLiteral("AndroidUsbBridge is not configured."));
    UsbHostTransport transport(nullptr);
    const PrintResult result = transport.submit("x", PrinterDescriptor(), PrinterProfile());
    // The descriptor here is empty, yet the code is android_bridge_missing, so the bridge is
    // checked before the descriptor.
    QCOMPARE(result.code, QStringLiteral("android_bridge_missing"));
    QCOMPARE(result.message, QStringLiteral("AndroidUsbBridge is not configured."));
    QVERIFY(!result.failureFlag);
}

QTEST_GUILESS_MAIN(OtherBackendsTest)
#include "tst_otherbackends.moc"
