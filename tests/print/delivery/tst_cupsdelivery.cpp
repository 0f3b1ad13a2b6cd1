/*
 * Runs discovery and both transports against a scheduler started for this test. Its two raw queues
 * lead to one socket printer: the shop printer's queue, which has a description, and a Backroom
 * queue that is disabled. initTestCase starts the printer before the scheduler because the queues
 * need its port, and cleanupTestCase stops them in reverse order. Each delivery test records the
 * printer's job count first, then waits for one more job and compares the bytes at that index.
 * Some tests add and remove their own queues, and the last test stops the scheduler, so it has to
 * stay last in declaration order.
 */
#include "cupsscheduler.h"
#include "print/discovery/desktopqueuediscovery.h"
#include "print/discovery/winspooldiscovery.h"
#include "print/transports/queuerawtransport.h"
#include "print/transports/winspoolbridge.h"
#include "print/transports/winspooltransport.h"
#include "printtestbed.h"
#include "socketprinter.h"

#include <QtTest>

// Both back ends against a private CUPS scheduler whose raw queues lead to a
// socket printer on 127.0.0.1: what arrives must be the payload, byte for byte.
class CupsDeliveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void spoolerDiscovery_listsTheQueues();
    void spoolerTransport_deliversTheExactBytes();
    void queueDiscovery_readsTheRealLpstat();
    void queueTransport_deliversTheExactBytes();
    void removedQueue_failsAsADeliveryFailure();
    void rejectingQueue_isUnavailableAndRefusesTheJob();
    void stoppedScheduler_isReportedByTheDiscovery();

private:
    // Builds a label command stream with every byte value from 0 to 255 inside its text field, so
    // a dropped NUL, a translated byte or a changed line ending shows up in the comparison.
    static QByteArray everyByte();
    // Returns a default descriptor when no id matches, so later checks see empty fields and false.
    PrinterDescriptor find(const QList<PrinterDescriptor> &printers, const QString &id);

    CupsScheduler m_cups;
    SocketPrinter m_printer;
};

void CupsDeliveryTest::initTestCase()
{
    QString error;
    QVERIFY2(m_printer.start(&error), qPrintable(error));
    QVERIFY2(m_cups.start(&error), qPrintable(error));
    QVERIFY2(m_cups.addRawQueue(shopPrinter().id, m_printer.port(),
                                QStringLiteral("Counter labels"), &error),
             qPrintable(error));
    QVERIFY2(m_cups.addRawQueue(QStringLiteral("Backroom"), m_printer.port(), {}, &error),
             qPrintable(error));
    QVERIFY(m_cups.disableQueue(QStringLiteral("Backroom")));
}

void CupsDeliveryTest::cleanupTestCase()
{
    m_cups.stop();
    m_printer.stop();
}

QByteArray CupsDeliveryTest::everyByte()
{
    QByteArray bytes("SIZE 60 mm,40 mm\r\nTEXT 8,8,\"TSS24.BF2\",0,1,1,\"");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append("\"\r\nPRINT 1,1\r\n");
    return bytes;
}

PrinterDescriptor CupsDeliveryTest::find(const QList<PrinterDescriptor> &printers,
                                         const QString &id)
{
    for (const PrinterDescriptor &printer : printers) {
        if (printer.id == id)
            return printer;
    }
    return {};
}

void CupsDeliveryTest::spoolerDiscovery_listsTheQueues()
{
    WinSpoolDiscovery discovery(WinSpoolBridge::sharedBridge());
    const QList<PrinterDescriptor> printers = discovery.discover();
    QVERIFY2(discovery.lastError().isEmpty(), qPrintable(discovery.lastError()));
    // Exactly the two queues from initTestCase. Tests that add temporary queues run later and
    // remove them.
    QCOMPARE(printers.size(), 2);

    const PrinterDescriptor label = find(printers, shopPrinter().id);
    // A queue with a description is named as "id (description)".
    QCOMPARE(label.name, shopPrinter().id + QStringLiteral(" (Counter labels)"));
    QCOMPARE(label.backend, QStringLiteral("windows-native"));
    QCOMPARE(label.transportKind, int(PrinterTransportKind::WinSpool));
    QCOMPARE(label.port, QStringLiteral("socket://127.0.0.1:%1").arg(m_printer.port()));
    QVERIFY(!label.driver.isEmpty());
    QVERIFY(label.available);

    // A queue without a description is listed under its own name; a stopped
    // queue is paused, and a paused printer is not available: it would hold
    // a label and print it late.
    const PrinterDescriptor backroom = find(printers, QStringLiteral("Backroom"));
    QCOMPARE(backroom.name, QStringLiteral("Backroom"));
    QVERIFY(!backroom.available);
}

void CupsDeliveryTest::spoolerTransport_deliversTheExactBytes()
{
    const int before = m_printer.jobCount();
    WinSpoolTransport transport(WinSpoolBridge::sharedBridge());
    const PrinterDescriptor printer = shopPrinter();
    const QByteArray payload = everyByte();
    const PrintResult result = transport.submit(payload, printer, PrinterProfile());

    QVERIFY2(result.ok, qPrintable(result.message + QLatin1Char(' ') + result.detail));
    // detail reports the number of bytes written, which equals the payload size, and the job id is
    // a positive number.
    QCOMPARE(result.detail, QStringLiteral("Wrote %1 bytes to Windows spooler.").arg(payload.size()));
    QVERIFY(result.jobId.toInt() > 0);
    // Waits up to 20000 ms for the job after the recorded count, then compares that job's bytes
    // exactly.
    QVERIFY(m_printer.waitForJobs(before + 1, 20000));
    QCOMPARE(m_printer.jobs().at(before), payload);
}

void CupsDeliveryTest::queueDiscovery_readsTheRealLpstat()
{
    DesktopQueueDiscovery discovery;
    const QList<PrinterDescriptor> queues = discovery.discover();
    QVERIFY2(discovery.lastError().isEmpty(), qPrintable(discovery.lastError()));
    QCOMPARE(queues.size(), 2);
    // The queue listing applies the same availability rule, so the disabled Backroom queue is not
    // available.
    QVERIFY(find(queues, shopPrinter().id).available);
    QVERIFY(!find(queues, QStringLiteral("Backroom")).available);
}

void CupsDeliveryTest::queueTransport_deliversTheExactBytes()
{
    const int before = m_printer.jobCount();
    QueueRawTransport transport;
    const PrinterDescriptor queue = shopPrinter(PrinterTransportKind::Queue);
    const QByteArray payload = everyByte();
    const PrintResult result = transport.submit(payload, queue, PrinterProfile());

    QVERIFY2(result.ok, qPrintable(result.detail));
    // Queue job ids start with the queue name followed by '-'.
    QVERIFY2(result.jobId.startsWith(shopPrinter().id + QLatin1Char('-')), qPrintable(result.jobId));
    QVERIFY(m_printer.waitForJobs(before + 1, 20000));
    QCOMPARE(m_printer.jobs().at(before), payload);
}

void CupsDeliveryTest::removedQueue_failsAsADeliveryFailure()
{
    QString error;
    QVERIFY2(m_cups.addRawQueue(QStringLiteral("Temp_Label"), m_printer.port(), {}, &error),
             qPrintable(error));
    WinSpoolDiscovery discovery(WinSpoolBridge::sharedBridge());
    const PrinterDescriptor listed = find(discovery.discover(), QStringLiteral("Temp_Label"));
    QCOMPARE(listed.id, QStringLiteral("Temp_Label"));
    // Removing the queue after listing it leaves a descriptor for a printer that no longer exists.
    QVERIFY(m_cups.removeQueue(QStringLiteral("Temp_Label")));

    const PrintResult spooled = WinSpoolTransport(WinSpoolBridge::sharedBridge())
                                        .submit(everyByte(), listed, PrinterProfile());
    QVERIFY(!spooled.ok);
    QCOMPARE(spooled.code, QStringLiteral("windows_open_printer_failed"));
    QCOMPARE(spooled.message, QStringLiteral("Failed to open Windows printer 'Temp_Label'."));
    QCOMPARE(spooled.detail, QStringLiteral("The printer could not be found."));
    // A printer that cannot be found is flagged as a delivery failure.
    QVERIFY(spooled.failureFlag);

    PrinterDescriptor queue;
    queue.id = QStringLiteral("Temp_Label");
    // The queue transport needs only the id.
    const PrintResult queued = QueueRawTransport().submit(everyByte(), queue, PrinterProfile());
    QVERIFY(!queued.ok);
    QCOMPARE(queued.code, QStringLiteral("lp_submit_failed"));
    QVERIFY(!queued.detail.isEmpty());
    QVERIFY(queued.failureFlag);
}

void CupsDeliveryTest::rejectingQueue_isUnavailableAndRefusesTheJob()
{
    QString error;
    QVERIFY2(m_cups.addRawQueue(QStringLiteral("Closed_Label"), m_printer.port(), {}, &error),
             qPrintable(error));
    QVERIFY(m_cups.rejectJobs(QStringLiteral("Closed_Label")));
    WinSpoolDiscovery discovery(WinSpoolBridge::sharedBridge());
    const PrinterDescriptor listed = find(discovery.discover(), QStringLiteral("Closed_Label"));
    QCOMPARE(listed.id, QStringLiteral("Closed_Label"));
    QVERIFY(!listed.available);

    const int before = m_printer.jobCount();
    const PrintResult result = WinSpoolTransport(WinSpoolBridge::sharedBridge())
                                       .submit(everyByte(), listed, PrinterProfile());
    // The queue is removed before the checks, so a failing check does not leave it behind for
    // later tests.
    QVERIFY(m_cups.removeQueue(QStringLiteral("Closed_Label")));
    QVERIFY(!result.ok);
    QCOMPARE(result.code, QStringLiteral("windows_start_doc_failed"));
    QCOMPARE(result.message, QStringLiteral("Failed to start Windows print job for 'Closed_Label'."));
    QCOMPARE(result.detail, QStringLiteral("The printer is not accepting jobs."));
    QVERIFY(result.failureFlag);
    QVERIFY(result.jobId.isEmpty());
    // The refused job never reached the printer.
    QCOMPARE(m_printer.jobCount(), before);
}

void CupsDeliveryTest::stoppedScheduler_isReportedByTheDiscovery()
{
    // After this the scheduler is down for good, which is why this test comes last.
    m_cups.stop();
    WinSpoolDiscovery spooler(WinSpoolBridge::sharedBridge());
    QVERIFY(spooler.discover().isEmpty());
    QCOMPARE(spooler.lastError(),
             QStringLiteral("EnumPrintersW failed: The print spooler is not available."));

    DesktopQueueDiscovery queues;
    QVERIFY(queues.discover().isEmpty());
    QVERIFY(!queues.lastError().isEmpty());

    const PrinterDescriptor printer = shopPrinter();
    const PrintResult result =
            WinSpoolTransport(WinSpoolBridge::sharedBridge()).submit("x", printer, PrinterProfile());
    QCOMPARE(result.code, QStringLiteral("windows_open_printer_failed"));
    QCOMPARE(result.detail, QStringLiteral("The print spooler is not available."));
    // The code matches the removed-queue case, but an unavailable spooler leaves failureFlag off.
    QVERIFY(!result.failureFlag);
}

QTEST_GUILESS_MAIN(CupsDeliveryTest)
#include "tst_cupsdelivery.moc"
