/*
 * Drives SerialPortManager end to end: the port list is read by a PortListReader child off the GUI
 * thread, and connect, disconnect, send and receive run against a pseudo-terminal whose far end is
 * the scripted scale. init starts the scale, builds a manager whose enumerator also lists the
 * scale's path, and waits for the first list, because construction returns before that list is
 * read. cleanup destroys the manager before the scale. The slow-list tests share a SlowListState
 * between the test thread and the read closures, which lets them hold a read, count reads and
 * record peak concurrency and the threads the reads ran on.
 */
#include "fakeportenumerators.h"
#include "scriptedscale.h"
#include "serial/portlistreader.h"
#include "serial/serialbytetext.h"
#include "serial/serialportmanager.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// A port list that is slow to read, or whose reads wait for the test to let
// them go. Reads count themselves so that tests can tell when and where they
// ran.
struct SlowListState
{
    // Guards names, which the test thread writes through setNames while scan() copies the list.
    QMutex mutex;
    QStringList names;
    int delayMs = 0;
    bool gated = false;
    // Released by the test to let a gated read finish; a read gives up on its own after 10 s.
    QSemaphore gate;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> running{0};
    // Highest value running ever reached; a value of 1 means no two reads overlapped.
    std::atomic<int> mostRunning{0};
    std::atomic<int> onOwnerThread{0};
    // Captured when the state is created, which in these tests is on the test thread, so
    // onOwnerThread counts reads that ran there.
    QThread *owner = QThread::currentThread();

    void setNames(const QStringList &list)
    {
        QMutexLocker lock(&mutex);
        names = list;
    }
};

class SlowPortEnumerator : public SerialPortEnumerator
{
public:
    explicit SlowPortEnumerator(std::shared_ptr<SlowListState> state) : m_state(std::move(state)) {}

    // Copies names, delay and gate flag under the lock when the scan is requested, so later edits
    // to the state do not affect an already requested read; only the returned closure does the
    // slow work, possibly on another thread.
    Scan scan() const override
    {
        QMutexLocker lock(&m_state->mutex);
        return [state = m_state, names = m_state->names, delayMs = m_state->delayMs, gated = m_state->gated] {
            ++state->started;
            if (QThread::currentThread() == state->owner)
                ++state->onOwnerThread;
            const int now = ++state->running;
            int most = state->mostRunning;
            // Raises mostRunning to now unless another thread has already stored a value at least
            // as high; on failure compare_exchange_weak reloads most, and the loop retries.
            while (now > most && !state->mostRunning.compare_exchange_weak(most, now)) {
            }
            QThread::msleep(ulong(delayMs));
            if (gated)
                state->gate.tryAcquire(1, 10000);
            --state->running;
            ++state->finished;
            return names;
        };
    }

private:
    std::shared_ptr<SlowListState> m_state;
};

// Asks for a read and waits until its list has been applied: the first list
// the reader hands over after a request is the requested one.
bool refreshed(SerialPortManager &manager)
{
    auto *reader = manager.findChild<PortListReader *>();
    if (!reader)
        return false;
    // The spy is attached before the request so a fast read cannot emit listRead before it is
    // watched.
    QSignalSpy read(reader, &PortListReader::listRead);
    manager.refreshPorts();
    return read.wait(5000);
}

} // namespace

// SerialPortManager against a real pseudo-terminal with the scripted scale on
// the other end.
class SerialPortManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void portList_followsEnumeratorAndSignalsOnlyChanges();
    void qmlInstance_listsPortsOfInstalledEnumerator();
    void construction_returnsBeforeTheFirstListIsRead_data();
    void construction_returnsBeforeTheFirstListIsRead();
    void slowPortList_isReadOffTheGuiThreadOneReadAtATime();
    void refreshDuringARead_dropsItsOlderListAndReadsOnceMore();
    void readEndingAfterDestruction_touchesNothing();

    void connect_opensByFullPathAndReports();
    void connectMissingPort_reportsErrorAndStaysClosed();
    void reconnectFailure_closesPortAndSignals();
    void connectWhileOpen_reopensAndSignalsAgain();
    void disconnect_closesOnlyAnOpenPort();

    void sendWhileClosed_reportsNotConnectedAndKeepsDisplayMode();
    void textSend_writesUtf8AndLogsEscapedLine_data();
    void textSend_writesUtf8AndLogsEscapedLine();
    void hexSend_writesBytesAndSwitchesDisplayToHex();
    void hexSend_refusesMalformedInputWithoutWriting_data();
    void hexSend_refusesMalformedInputWithoutWriting();
    void hexSendOfNothing_writesAndLogsZeroBytes();

    void receive_rendersDisplayTextAndLogsOneLine();
    void receive_signalsChunkThenLogThenNewText();
    void receiveWindow_keepsNewest4096Bytes();
    void clearReceivedData_alwaysSignals();
    void receivedData_survivesDisconnectAndReconnect();

    void scaleVanishes_reportsErrorClosesAndComesBack();

private:
    bool connectToScale();

    std::unique_ptr<ScriptedScale> m_scale;
    std::unique_ptr<SerialPortManager> m_manager;
};

void SerialPortManagerTest::init()
{
    m_scale = std::make_unique<ScriptedScale>();
    QVERIFY2(m_scale->start(), qPrintable(m_scale->lastError()));
    m_manager = std::make_unique<SerialPortManager>(
            std::make_unique<ExtraPathPortEnumerator>(QStringList{m_scale->portPath()}));
    // Construction does not wait for the first read, so the tests poll until the list is in.
    QTRY_VERIFY(m_manager->portListReady());
}

void SerialPortManagerTest::cleanup()
{
    // The manager goes first so its port is closed before the pseudo-terminal disappears.
    m_manager.reset();
    m_scale.reset();
}

bool SerialPortManagerTest::connectToScale()
{
    // Every test connects with these same settings; the connect-while-open test changes only the
    // baud rate.
    return m_manager->connectSerialPort(m_scale->portPath(), 115200, 8, 0, 1, 0);
}

void SerialPortManagerTest::portList_followsEnumeratorAndSignalsOnlyChanges()
{
    // Shared with the enumerator so the test can change what the next read returns.
    auto names = std::make_shared<QStringList>(QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    SerialPortManager manager(std::make_unique<ListedPortEnumerator>(names));
    QTRY_VERIFY(manager.portListReady());
    QCOMPARE(manager.portList(), *names);

    QSignalSpy changed(&manager, &SerialPortManager::portListChanged);
    QVERIFY(refreshed(manager));
    // An identical list is not a change and emits nothing.
    QCOMPARE(changed.count(), 0);

    *names = QStringList{QStringLiteral("ttyUSB0"), QStringLiteral("ttyS0")};
    QVERIFY(refreshed(manager));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(manager.portList(), *names);

    names->removeFirst();
    QVERIFY(refreshed(manager));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(manager.portList(), QStringList{QStringLiteral("ttyS0")});

    // The timer re-reads the list by itself.
    names->append(QStringLiteral("ttyACM0"));
    // Three refresh intervals give the periodic re-read enough room without a manual refresh.
    QVERIFY(changed.wait(3 * SerialPortManager::PortListRefreshMs));
    QCOMPARE(manager.portList().last(), QStringLiteral("ttyACM0"));
}

void SerialPortManagerTest::qmlInstance_listsPortsOfInstalledEnumerator()
{
    const QString path = m_scale->portPath();
    // The QML instance gets no constructor argument, so it takes its enumerator from the factory
    // installed for the lifetime of this object.
    ScopedPortEnumeratorFactory factory([path] {
        return std::make_unique<ExtraPathPortEnumerator>(QStringList{path});
    });
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import Tarvos\nSerialPortManager {}\n", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // portListReady is polled through the property system, since the first read finishes after
    // creation.
    QTRY_VERIFY(object->property("portListReady").toBool());
    QVERIFY(object->property("portList").toStringList().contains(path));
    QCOMPARE(object->property("isConnected").toBool(), false);
    QCOMPARE(object->property("statusMessage").toString(), QString());
}

void SerialPortManagerTest::construction_returnsBeforeTheFirstListIsRead_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("ports present") << QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    QTest::newRow("no port at all") << QStringList{};
}

void SerialPortManagerTest::construction_returnsBeforeTheFirstListIsRead()
{
    QFETCH(QStringList, ports);
    auto state = std::make_shared<SlowListState>();
    state->names = ports;
    state->gated = true;

    // The first read waits for the gate, up to 10 s; the constructor does not.
    QElapsedTimer constructing;
    constructing.start();
    SerialPortManager manager(std::make_unique<SlowPortEnumerator>(state));
    // The gated read could hold for up to 10 s, so a constructor finishing in under a second
    // proves it did not wait for the read.
    QVERIFY2(constructing.elapsed() < 1000, qPrintable(QString::number(constructing.elapsed())));
    QCOMPARE(manager.portListReady(), false);
    QCOMPARE(manager.portList(), QStringList{});

    QStringList order;
    connect(&manager, &SerialPortManager::portListChanged, this, [&] {
        order << QStringLiteral("list %1").arg(manager.portList().join(QLatin1Char(',')));
    });
    connect(&manager, &SerialPortManager::portListReadyChanged, this, [&] {
        order << QStringLiteral("ready %1").arg(manager.portListReady());
    });
    // The read is released only once it has started, so the first list is known to be the gated
    // one.
    QTRY_COMPARE_WITH_TIMEOUT(state->started.load(), 1, 5000);
    state->gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(manager.portListReady(), 5000);

    // The list is in place when readiness is announced; an empty first list
    // is no change of the list.
    QStringList expected;
    // The list starts empty, so an empty first list emits no portListChanged; in both cases
    // readiness is announced after any list change.
    if (!ports.isEmpty())
        expected << QStringLiteral("list %1").arg(ports.join(QLatin1Char(',')));
    expected << QStringLiteral("ready 1");
    QCOMPARE(order, expected);
    QCOMPARE(manager.portList(), ports);
}

void SerialPortManagerTest::slowPortList_isReadOffTheGuiThreadOneReadAtATime()
{
    auto state = std::make_shared<SlowListState>();
    state->names = QStringList{QStringLiteral("ttyS0")};
    // Each read takes longer than the interval between two re-reads.
    state->delayMs = 2500;
    SerialPortManager manager(std::make_unique<SlowPortEnumerator>(state));
    QSignalSpy changed(&manager, &SerialPortManager::portListChanged);
    // The first scan already copied the one-port list, so this second list can only show up
    // through a later read.
    state->setNames({QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});

    // The GUI thread's event loop keeps turning while the reads run: the
    // longest pause between two ticks of a 10 ms timer stays far below the
    // time one read takes.
    QElapsedTimer sinceTick;
    qint64 longestPause = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        longestPause = std::max(longestPause, sinceTick.restart());
    });
    sinceTick.start();
    ticker.start(10);
    // The first read lets the tick at 2 s pass; the tick at 4 s reads again.
    QTRY_VERIFY_WITH_TIMEOUT(state->finished >= 2, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(manager.portList().size(), 2, 5000);
    ticker.stop();

    QVERIFY2(longestPause < 1000, qPrintable(QStringLiteral("the GUI thread stalled %1 ms").arg(longestPause)));
    // No read ran on the test thread, and peak concurrency stays at one.
    QCOMPARE(state->onOwnerThread.load(), 0);
    QCOMPARE(state->mostRunning.load(), 1);
    // One change for the first list and one for the list with ttyUSB0.
    QCOMPARE(changed.count(), 2); // the first list, then the one with ttyUSB0
    QCOMPARE(manager.portList(), (QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")}));
}

void SerialPortManagerTest::refreshDuringARead_dropsItsOlderListAndReadsOnceMore()
{
    // The first read sees ttyS0 and ttyUSB0, then waits ...
    auto state = std::make_shared<SlowListState>();
    state->names = QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    state->gated = true;
    SerialPortManager manager(std::make_unique<SlowPortEnumerator>(state));
    QSignalSpy changed(&manager, &SerialPortManager::portListChanged);
    QTRY_COMPARE_WITH_TIMEOUT(state->started.load(), 1, 5000);

    // ... while the adapter is pulled and the list is asked for three times.
    state->gated = false;
    state->setNames({QStringLiteral("ttyS0")});
    manager.refreshPorts();
    manager.refreshPorts();
    manager.refreshPorts();
    // Requests made during a read start no new one; they are folded into a single read after it.
    QCOMPARE(state->started.load(), 1);

    // The waiting read's list is older than the requests and never shows:
    // one more read serves all three.
    state->gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(manager.portListReady(), 5000);
    QCOMPARE(state->finished.load(), 2);
    QCOMPARE(state->started.load(), 2);
    // Only the follow-up read's list is applied, giving a single change to ttyS0 alone.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(manager.portList(), QStringList{QStringLiteral("ttyS0")});
}

void SerialPortManagerTest::readEndingAfterDestruction_touchesNothing()
{
    auto state = std::make_shared<SlowListState>();
    state->names = QStringList{QStringLiteral("ttyUSB0")};
    state->gated = true;
    auto manager = std::make_unique<SerialPortManager>(std::make_unique<SlowPortEnumerator>(state));
    int changes = 0;
    connect(manager.get(), &SerialPortManager::portListChanged, this, [&] { ++changes; });
    QTRY_COMPARE_WITH_TIMEOUT(state->started.load(), 1, 5000);
    // The manager is destroyed while its first read is blocked in the gate.
    manager.reset();

    // The read ends after the connection is gone and hands its list to nobody.
    state->gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(state->finished.load(), 1, 5000);

    // Reads go on for the connections that remain.
    state->gated = false;
    state->setNames({QStringLiteral("ttyACM0")});
    // A new manager with the same enumerator state still gets its reads served.
    SerialPortManager next(std::make_unique<SlowPortEnumerator>(state));
    QTRY_VERIFY_WITH_TIMEOUT(next.portListReady(), 5000);
    QCOMPARE(next.portList(), QStringList{QStringLiteral("ttyACM0")});
    QCOMPARE(changes, 0);
}

void SerialPortManagerTest::connect_opensByFullPathAndReports()
{
    QVERIFY(m_manager->portList().contains(m_scale->portPath()));
    QStringList order;
    connect(m_manager.get(), &SerialPortManager::statusMessageChanged, this, [&] { order << "status"; });
    connect(m_manager.get(), &SerialPortManager::connectionChanged, this, [&] { order << "connection"; });

    QVERIFY(connectToScale());
    QVERIFY(m_manager->isConnected());
    QCOMPARE(m_manager->statusMessage(), QStringLiteral("已连接到 %1").arg(m_scale->portPath()));
    // The status message changes before connectionChanged, so a listener reacting to the
    // connection already sees the new status.
    QCOMPARE(order, (QStringList{"status", "connection"}));
}

void SerialPortManagerTest::connectMissingPort_reportsErrorAndStaysClosed()
{
    QStringList statuses;
    connect(m_manager.get(), &SerialPortManager::statusMessageChanged, this,
            [&] { statuses << m_manager->statusMessage(); });
    QSignalSpy connection(m_manager.get(), &SerialPortManager::connectionChanged);

    const QString missing = m_scale->portPath() + QStringLiteral("-missing");
    QVERIFY(!m_manager->connectSerialPort(missing, 115200, 8, 0, 1, 0));
    QVERIFY(!m_manager->isConnected());
    QCOMPARE(connection.count(), 0);
    // A failed open gives two status messages: the port error first, then the connect failure with
    // a non-empty detail after its prefix.
    QCOMPARE(statuses.size(), 2);
    QVERIFY2(statuses.at(0).startsWith(QStringLiteral("串口错误: ")), qPrintable(statuses.at(0)));
    QVERIFY2(statuses.at(1).startsWith(QStringLiteral("连接失败: ")), qPrintable(statuses.at(1)));
    QVERIFY(statuses.at(1).size() > QStringLiteral("连接失败: ").size());
}

void SerialPortManagerTest::reconnectFailure_closesPortAndSignals()
{
    QVERIFY(connectToScale());
    QSignalSpy connection(m_manager.get(), &SerialPortManager::connectionChanged);
    QVERIFY(!m_manager->connectSerialPort(m_scale->portPath() + QStringLiteral("-missing"), 115200, 8, 0, 1, 0));
    QVERIFY(!m_manager->isConnected());
    // A failed connect while open closes the old port, and that close is the single connection
    // signal.
    QCOMPARE(connection.count(), 1);
    QVERIFY(m_manager->statusMessage().startsWith(QStringLiteral("连接失败: ")));
}

void SerialPortManagerTest::connectWhileOpen_reopensAndSignalsAgain()
{
    QSignalSpy connection(m_manager.get(), &SerialPortManager::connectionChanged);
    QVERIFY(connectToScale());
    QVERIFY(m_manager->connectSerialPort(m_scale->portPath(), 9600, 8, 0, 1, 0));
    QVERIFY(m_manager->isConnected());
    // Reconnecting while open with a new baud rate gives exactly one signal per connect.
    QCOMPARE(connection.count(), 2);
}

void SerialPortManagerTest::disconnect_closesOnlyAnOpenPort()
{
    QSignalSpy status(m_manager.get(), &SerialPortManager::statusMessageChanged);
    QSignalSpy connection(m_manager.get(), &SerialPortManager::connectionChanged);
    m_manager->disconnectSerialPort();
    // Disconnecting a closed port changes neither status nor connection.
    QCOMPARE(status.count(), 0);
    QCOMPARE(connection.count(), 0);

    QVERIFY(connectToScale());
    m_manager->disconnectSerialPort();
    QVERIFY(!m_manager->isConnected());
    QCOMPARE(m_manager->statusMessage(), QStringLiteral("串口已断开"));
    // One signal for the connect and one for the disconnect.
    QCOMPARE(connection.count(), 2);
}

void SerialPortManagerTest::sendWhileClosed_reportsNotConnectedAndKeepsDisplayMode()
{
    QVERIFY(connectToScale());
    // 41540D is AT followed by CR; the scale answers OK CR LF, shown as hex because the send was
    // hex.
    m_manager->sendData(QStringLiteral("41540D"), true);
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("4F 4B 0D 0A"));
    m_manager->disconnectSerialPort();

    QSignalSpy log(m_manager.get(), &SerialPortManager::debugLog);
    m_manager->sendData(QStringLiteral("AT\r"), false);
    QCOMPARE(m_manager->statusMessage(), QStringLiteral("串口未连接"));
    // A send while closed reports not-connected, logs nothing and leaves the display mode
    // untouched.
    QCOMPARE(log.count(), 0);

    // Still in hex display: the next read after reconnecting is dumped as hex.
    QVERIFY(connectToScale());
    QVERIFY(m_scale->writeBytes("OK\r\n"));
    // The raw write is appended as hex to the earlier hex text, confirming hex mode survived the
    // closed send and the reconnect.
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("4F 4B 0D 0A 4F 4B 0D 0A"));
}

void SerialPortManagerTest::textSend_writesUtf8AndLogsEscapedLine_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("command");
    // The byte count is the UTF-8 length: eight ASCII bytes here; the log escapes CR; the last
    // column is the command the scale should see, without its line ending.
    QTest::newRow("zero") << QStringLiteral("AT+ZERO\r") << QStringLiteral("[SerialPort TX] TEXT AT+ZERO\\r")
                          << QStringLiteral("已发送 8 字节") << QStringLiteral("AT+ZERO");
    // AT+CHANNEL= is 11 bytes, tab 1, UART2 5 and CR LF 2, giving 19.
    QTest::newRow("tab and crlf") << QStringLiteral("AT+CHANNEL=\tUART2\r\n")
                                  << QStringLiteral("[SerialPort TX] TEXT AT+CHANNEL=\\tUART2\\r\\n")
                                  << QStringLiteral("已发送 19 字节") << QStringLiteral("AT+CHANNEL=\tUART2");
    // AT+NAME= is 8 bytes, the two CJK characters take 3 UTF-8 bytes each and CR adds 1, giving
    // 15.
    QTest::newRow("utf-8") << QStringLiteral("AT+NAME=称重\r") << QStringLiteral("[SerialPort TX] TEXT AT+NAME=称重\\r")
                           << QStringLiteral("已发送 15 字节") << QStringLiteral("AT+NAME=称重");
}

void SerialPortManagerTest::textSend_writesUtf8AndLogsEscapedLine()
{
    QFETCH(QString, data);
    QFETCH(QString, logLine);
    QFETCH(QString, status);
    QFETCH(QString, command);
    QVERIFY(connectToScale());
    QSignalSpy log(m_manager.get(), &SerialPortManager::debugLog);
    m_manager->sendData(data, false);
    QCOMPARE(m_manager->statusMessage(), status);
    // Each send produces exactly one log entry, with the sent text escaped onto one line.
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.at(0).at(0).toString(), logLine);
    QVERIFY(m_scale->waitForCommand(command));
}

void SerialPortManagerTest::hexSend_writesBytesAndSwitchesDisplayToHex()
{
    QVERIFY(connectToScale());
    QSignalSpy log(m_manager.get(), &SerialPortManager::debugLog);
    // Leading, trailing and inner spaces are dropped, leaving three bytes; the log shows them as
    // an upper-case dump.
    m_manager->sendData(QStringLiteral(" 41 54 0d "), true);
    QCOMPARE(m_manager->statusMessage(), QStringLiteral("已发送 3 字节"));
    QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("[SerialPort TX] HEX 41 54 0D"));
    QVERIFY(m_scale->waitForCommand(QStringLiteral("AT")));
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("4F 4B 0D 0A"));
    QVERIFY(log.last().at(0).toString().startsWith(QStringLiteral("[SerialPort RX] HEX 4F")));

    // A text send switches back at the next read; the whole window re-renders.
    m_manager->sendData(QStringLiteral("AT\r"), false);
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("OK\r\nOK\r\n"));
    QVERIFY(log.last().at(0).toString().startsWith(QStringLiteral("[SerialPort RX] TEXT OK")));
}

void SerialPortManagerTest::hexSend_refusesMalformedInputWithoutWriting_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("status");
    const QString odd = QStringLiteral("十六进制数据长度必须为偶数");
    const QString bad = QStringLiteral("十六进制数据格式错误");
    QTest::newRow("odd") << QStringLiteral("0A0") << odd;
    QTest::newRow("not hex") << QStringLiteral("0G") << bad;
    QTest::newRow("minus sign") << QStringLiteral("-1") << bad;
    QTest::newRow("plus sign") << QStringLiteral("+f") << bad;
    // The inner tab is not trimmed, so this is a bad digit rather than an even-length success.
    QTest::newRow("digit and tab") << QStringLiteral("1\t41") << bad;
}

void SerialPortManagerTest::hexSend_refusesMalformedInputWithoutWriting()
{
    QFETCH(QString, data);
    QFETCH(QString, status);
    QVERIFY(connectToScale());
    QSignalSpy log(m_manager.get(), &SerialPortManager::debugLog);
    m_manager->sendData(data, true);
    QCOMPARE(m_manager->statusMessage(), status);
    QCOMPARE(log.count(), 0);

    // The refused send still chose the hex display for what comes next.
    QVERIFY(m_scale->writeBytes("OK\r\n"));
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("4F 4B 0D 0A"));

    // Had any byte gone out, it would prefix the next command the scale sees.
    m_manager->sendData(QStringLiteral("AT\r"), false);
    QVERIFY(m_scale->waitForCommand(QStringLiteral("AT")));
    // The scale saw only AT, so no byte of the refused input reached the port.
    QCOMPARE(m_scale->commands(), QStringList{QStringLiteral("AT")});
}

void SerialPortManagerTest::hexSendOfNothing_writesAndLogsZeroBytes()
{
    QVERIFY(connectToScale());
    QSignalSpy log(m_manager.get(), &SerialPortManager::debugLog);
    // Spaces alone parse to zero bytes, which are still written, logged with an empty dump and
    // reported as a zero-byte send.
    m_manager->sendData(QStringLiteral("   "), true);
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("[SerialPort TX] HEX "));
    QCOMPARE(m_manager->statusMessage(), QStringLiteral("已发送 0 字节"));
}

void SerialPortManagerTest::receive_rendersDisplayTextAndLogsOneLine()
{
    QVERIFY(connectToScale());
    QSignalSpy chunks(m_manager.get(), &SerialPortManager::receivedDataChunk);
    QSignalSpy log(m_manager.get(), &SerialPortManager::debugLog);
    QVERIFY(m_scale->writeBytes(QByteArray("\x01\x02S\x7f\r\n\tA")));
    const QString expected = QStringLiteral("[01][02]S[7F]\r\n\tA");
    QTRY_COMPARE(m_manager->receivedData(), expected);

    QString chunkText;
    // The bytes may arrive in several chunks, so the chunks are joined before comparing.
    for (const auto &args : chunks)
        chunkText += args.at(0).toString();
    QCOMPARE(chunkText, expected);
    QCOMPARE(log.count(), chunks.count());
    // The exact log line can be checked only when everything arrived in one chunk; otherwise each
    // chunk has its own line.
    if (chunks.count() == 1)
        QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("[SerialPort RX] TEXT [01][02]S[7F]\\r\\n\\tA"));
    // Received CR, LF and tab are escaped in the log, so no entry spans lines.
    for (const auto &args : log)
        QVERIFY(!args.at(0).toString().contains(QLatin1Char('\n')));
}

void SerialPortManagerTest::receive_signalsChunkThenLogThenNewText()
{
    QVERIFY(connectToScale());
    QVERIFY(m_scale->writeBytes("OK\r\n"));
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("OK\r\n"));

    // The debug console sees each line while the text is still the old one.
    QStringList order;
    connect(m_manager.get(), &SerialPortManager::receivedDataChunk, this, [&] { order << "chunk"; });
    connect(m_manager.get(), &SerialPortManager::debugLog, this,
            [&] { order << "log:" + m_manager->receivedData(); });
    connect(m_manager.get(), &SerialPortManager::receivedDataChanged, this,
            [&] { order << "changed:" + m_manager->receivedData(); });
    QVERIFY(m_scale->writeBytes("V"));
    QTRY_COMPARE(order.size(), 3);
    // The chunk is signalled first, then the log while receivedData still holds the old text, then
    // the change with the new byte appended.
    QCOMPARE(order, (QStringList{"chunk", "log:OK\r\n", "changed:OK\r\nV"}));
}

void SerialPortManagerTest::receiveWindow_keepsNewest4096Bytes()
{
    QVERIFY(connectToScale());
    QString chunkText;
    connect(m_manager.get(), &SerialPortManager::receivedDataChunk, this,
            [&](const QString &chunk) { chunkText += chunk; });

    QByteArray sent;
    for (int i = 0; i < 4300; ++i)
        sent.append(static_cast<char>(i % 7 == 0 ? 0x00 : 'a' + i % 26));
    QVERIFY(m_scale->writeBytes(sent.left(4000)));
    // Two writes of 4000 and 300 bytes push the total past the 4096-byte window.
    QVERIFY(m_scale->writeBytes(sent.mid(4000)));

    const QString allRendered = SerialByteText::renderDisplayText(sent);
    QTRY_COMPARE(chunkText.size(), allRendered.size());
    // Chunks carry all 4300 bytes, none dropped.
    QCOMPARE(chunkText, allRendered);
    // receivedData keeps only the last 4096 bytes, dropping the first 204, rendered afresh from
    // those bytes.
    QCOMPARE(m_manager->receivedData(), SerialByteText::renderDisplayText(sent.right(4096)));
}

void SerialPortManagerTest::clearReceivedData_alwaysSignals()
{
    QSignalSpy changed(m_manager.get(), &SerialPortManager::receivedDataChanged);
    // Clearing an already empty buffer still emits receivedDataChanged.
    m_manager->clearReceivedData();
    QCOMPARE(changed.count(), 1);

    QVERIFY(connectToScale());
    QVERIFY(m_scale->writeBytes("OK\r\n"));
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("OK\r\n"));
    m_manager->clearReceivedData();
    QCOMPARE(m_manager->receivedData(), QString());
    // Data after a clear starts a new text instead of appending to the cleared one.
    QVERIFY(m_scale->writeBytes("V1\r\n"));
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("V1\r\n"));
}

void SerialPortManagerTest::receivedData_survivesDisconnectAndReconnect()
{
    QVERIFY(connectToScale());
    QVERIFY(m_scale->writeBytes("OK\r\n"));
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("OK\r\n"));
    m_manager->disconnectSerialPort();
    // Neither disconnect nor reconnect clears the received text.
    QCOMPARE(m_manager->receivedData(), QStringLiteral("OK\r\n"));
    QVERIFY(connectToScale());
    QCOMPARE(m_manager->receivedData(), QStringLiteral("OK\r\n"));
}

void SerialPortManagerTest::scaleVanishes_reportsErrorClosesAndComesBack()
{
    QVERIFY(connectToScale());
    QVERIFY(m_scale->writeBytes("OK\r\n"));
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("OK\r\n"));

    QSignalSpy connection(m_manager.get(), &SerialPortManager::connectionChanged);
    m_scale->vanish();
    // The vanished device is noticed as a port error, which closes the port within the wait.
    QVERIFY(connection.wait(10000));
    QVERIFY(!m_manager->isConnected());
    QVERIFY2(m_manager->statusMessage().startsWith(QStringLiteral("串口错误: ")),
             qPrintable(m_manager->statusMessage()));
    QCOMPARE(m_manager->receivedData(), QStringLiteral("OK\r\n"));
    // A manual re-read confirms the vanished path has left the list.
    QVERIFY(refreshed(*m_manager));
    QVERIFY(!m_manager->portList().contains(m_scale->portPath()));

    QSignalSpy listChanged(m_manager.get(), &SerialPortManager::portListChanged);
    QVERIFY2(m_scale->start(), qPrintable(m_scale->lastError()));
    // The periodic re-read alone finds the restarted scale's path within three intervals.
    QVERIFY(listChanged.wait(3 * SerialPortManager::PortListRefreshMs));
    QVERIFY(m_manager->portList().contains(m_scale->portPath()));
    QVERIFY(connectToScale());
    m_manager->sendData(QStringLiteral("AT+SN\r"), false);
    // The reply is appended to the text kept from before the scale vanished.
    QTRY_COMPARE(m_manager->receivedData(), QStringLiteral("OK\r\nSN102145\r\n"));
}

QTEST_MAIN(SerialPortManagerTest)
#include "tst_serialportmanager.moc"
