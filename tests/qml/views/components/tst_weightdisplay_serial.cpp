/*
 * Checks that the weight card's zero and tare buttons put their commands on a real serial line: a
 * socat pseudo-terminal pair whose near end the application's SerialPortManager opens, while the
 * test reads the far end as a scale would. initTestCase starts socat once and opens the far end
 * read-only for the whole run. init builds a fresh manager connected to the near end, loads a
 * WeightDisplay into a new window with that manager as its serialPort, and empties the far end's
 * input. Each case clicks a button and compares the bytes readFarEnd collects with the expected
 * command and terminator.
 */
#include "serial/serialportmanager.h"
#include "stopprocess.h"
#include "testpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The weight card's "置零" and "去皮" buttons write their commands, byte for
// byte, to a real serial port: a socat pseudo-terminal pair whose far end the
// test reads as the scale would.
class WeightDisplaySerialTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void buttons_writeTheCommandWithItsTerminator_data();
    void buttons_writeTheCommandWithItsTerminator();
    void closedPort_sendsNothingAndStillSignals();

private:
    QByteArray readFarEnd(int expectedBytes);

    // Lives for the whole run; cleanupTestCase ends it through stopProcess after the far end is
    // closed.
    QProcess m_socat;
    // Path of the far end's symlink, read by the test; m_appLink is the end the manager opens.
    QString m_farLink;
    QString m_appLink;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<SerialPortManager> m_manager;
    // Not owned here: init parents it to the window, so resetting m_window deletes it and cleanup
    // only clears the pointer.
    QQuickItem *m_display = nullptr;
    QSerialPort m_farEnd;
};

void WeightDisplaySerialTest::initTestCase()
{
    const QDir root(TestPaths::testRoot());
    m_farLink = root.filePath(QStringLiteral("scale"));
    m_appLink = root.filePath(QStringLiteral("app"));
    // Raw mode with echo off, so the application's bytes reach the far end unchanged and nothing
    // is echoed back; link names the symlink socat creates.
    const QString pty = QStringLiteral("pty,raw,echo=0,link=%1");
    // Socat's output goes nowhere, so it cannot pile up in pipes nobody reads.
    m_socat.setStandardOutputFile(QProcess::nullDevice());
    m_socat.setStandardErrorFile(QProcess::nullDevice());
    m_socat.start(QStringLiteral("socat"), {pty.arg(m_farLink), pty.arg(m_appLink)});
    QVERIFY(m_socat.waitForStarted());
    // The links appear only after socat has set up both terminals, so a started process is not
    // enough; this polls until both paths exist.
    QTRY_VERIFY(QFileInfo::exists(m_farLink) && QFileInfo::exists(m_appLink));
    m_farEnd.setPortName(m_farLink);
    QVERIFY2(m_farEnd.open(QIODevice::ReadOnly), qPrintable(m_farEnd.errorString()));
    // The Tarvos module that init imports is found under this resource path.
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void WeightDisplaySerialTest::cleanupTestCase()
{
    m_farEnd.close();
    stopProcess(m_socat);
}

void WeightDisplaySerialTest::init()
{
    m_manager = std::make_unique<SerialPortManager>();
    // The connection must succeed before the card exists, so the card is handed a port that is
    // already open.
    QVERIFY(m_manager->connectSerialPort(m_appLink, 115200, 8, 0, 1, 0));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(700, 200);
    QQmlComponent component(&m_engine);
    // An inline document with an empty URL is enough, as it only needs the Tarvos import.
    component.setData("import Tarvos\nWeightDisplay { width: 640; height: 170 }", QUrl());
    QObject *object = component.create();
    QVERIFY2(object, qPrintable(component.errorString()));
    m_display = qobject_cast<QQuickItem *>(object);
    // The parent item puts the card in the window's scene; the QObject parent makes the window own
    // it, so m_window.reset() deletes it.
    m_display->setParentItem(m_window->contentItem());
    m_display->setParent(m_window.get());
    // Passed as a QObject pointer so QML sees an object it can call into.
    m_display->setProperty("serialPort", QVariant::fromValue(static_cast<QObject *>(m_manager.get())));
    m_window->show();
    // Mouse clicks need an exposed window to be delivered.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Drops any bytes from earlier cases or from opening the port, so each case reads only what
    // its own click wrote.
    m_farEnd.clear(QSerialPort::Input);
}

void WeightDisplaySerialTest::cleanup()
{
    // The window, and with it the card, goes before the manager the card was given.
    m_window.reset();
    m_display = nullptr;
    m_manager.reset();
}

// Polls the far end in 10 ms waits until at least expectedBytes have arrived or 5 s pass;
// qWaitFor's result is dropped because the caller's comparison shows any shortfall. The extra 100
// ms wait then catches bytes sent after the expected ones: when 8 bytes are expected for
// "AT+ZERO\r" but "AT+ZERO\r\n" is sent, the "\n" is read too and the comparison fails.
QByteArray WeightDisplaySerialTest::readFarEnd(int expectedBytes)
{
    QByteArray bytes;
    (void)QTest::qWaitFor([&] {
        if (m_farEnd.waitForReadyRead(10))
            bytes += m_farEnd.readAll();
        return bytes.size() >= expectedBytes;
    }, 5000);
    // Anything more would arrive right behind.
    if (m_farEnd.waitForReadyRead(100))
        bytes += m_farEnd.readAll();
    return bytes;
}

void WeightDisplaySerialTest::buttons_writeTheCommandWithItsTerminator_data()
{
    // The button's objectName, looked up in the card's children.
    QTest::addColumn<QString>("button");
    // An invalid QVariant means the case leaves the card's lineEnding as it is.
    QTest::addColumn<QVariant>("lineEnding");
    QTest::addColumn<QByteArray>("bytes");
    // A SIGNAL() string, the form the QSignalSpy constructor used in the test takes.
    QTest::addColumn<QByteArray>("signal");
    // Default-constructed and so invalid: both "default CR" rows check the card's own terminator
    // without setting one.
    const QVariant byDefault;
    QTest::newRow("zero, default CR") << "zeroButton" << byDefault << QByteArray("AT+ZERO\r")
                                      << QByteArray(SIGNAL(zeroRequested()));
    QTest::newRow("tare, default CR") << "tareButton" << byDefault << QByteArray("AT+TARE\r")
                                      << QByteArray(SIGNAL(tareRequested()));
    QTest::newRow("zero, bang") << "zeroButton" << QVariant("!") << QByteArray("AT+ZERO!")
                                << QByteArray(SIGNAL(zeroRequested()));
    QTest::newRow("tare, bang") << "tareButton" << QVariant("!") << QByteArray("AT+TARE!")
                                << QByteArray(SIGNAL(tareRequested()));
    QTest::newRow("zero, CR LF") << "zeroButton" << QVariant("\r\n") << QByteArray("AT+ZERO\r\n")
                                 << QByteArray(SIGNAL(zeroRequested()));
    QTest::newRow("tare, CR LF") << "tareButton" << QVariant("\r\n") << QByteArray("AT+TARE\r\n")
                                 << QByteArray(SIGNAL(tareRequested()));
}

void WeightDisplaySerialTest::buttons_writeTheCommandWithItsTerminator()
{
    QFETCH(QString, button);
    QFETCH(QVariant, lineEnding);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, signal);
    if (lineEnding.isValid())
        m_display->setProperty("lineEnding", lineEnding);
    // The spy exists before the click, so the emission during the click is counted.
    QSignalSpy requested(m_display, signal.constData());

    auto *item = m_display->findChild<QQuickItem *>(button);
    QVERIFY(item);
    // mapToScene gives window coordinates, which is what mouseClick on the window expects.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());

    // The expected size bounds the wait, and the comparison is exact, so a missing or extra
    // terminator byte fails the row.
    QCOMPARE(readFarEnd(bytes.size()), bytes);
    QCOMPARE(requested.count(), 1);
}

// A port closed under the card: the click writes nothing and still reports.
void WeightDisplaySerialTest::closedPort_sendsNothingAndStillSignals()
{
    // Closes the port that init connected, leaving the card's serialPort set.
    m_manager->disconnectSerialPort();
    QSignalSpy requested(m_display, SIGNAL(tareRequested()));
    // The warning must name the command with its default CR; QTest fails the case if it does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, "[Tarvos] 串口未连接，无法发送指令: AT+TARE\r");
    auto *item = m_display->findChild<QQuickItem *>(QStringLiteral("tareButton"));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
    // The signal still fires once even though no bytes could be sent.
    QCOMPARE(requested.count(), 1);
    // 300 ms of silence on the far end shows nothing was written.
    QVERIFY(!m_farEnd.waitForReadyRead(300));
}

QTEST_MAIN(WeightDisplaySerialTest)
#include "tst_weightdisplay_serial.moc"
