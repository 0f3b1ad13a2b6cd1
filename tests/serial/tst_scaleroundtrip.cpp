/*
 * Tests how weight readings travel from a scripted scale over a pty into SerialPortManager's
 * received text, and back out through the WeighProtocol script's parsing. The script object is
 * built once in initTestCase and shared by every case. init gives each case a fresh scale and
 * manager, and cleanup destroys them. Most cases pick an output format with setFormat, then push
 * readings with receiveReading, which waits until the manager's text ends with the rendered
 * reading before anything is parsed. Commands go the other way through send, and the scale side
 * confirms them with waitForCommand.
 */
#include "fakeportenumerators.h"
#include "scriptedscale.h"
#include "serial/serialbytetext.h"
#include "serial/serialportmanager.h"
#include "weighprotocolscript.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The road of a weight: the scripted scale writes it on the pty, the manager
// reads it into its window, WeighProtocol finds it in the display text, as the
// home page does on every change of the received text.
class ScaleRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zeroAndTare_commandsReachTheScaleAndMoveTheWeight();
    void everyOutputFormat_readBackWithStatusStabilityOverloadAndDecimals_data();
    void everyOutputFormat_readBackWithStatusStabilityOverloadAndDecimals();
    void readingSplitAcrossReads_onlyWholeReadingsCount_data();
    void readingSplitAcrossReads_onlyWholeReadingsCount();
    void garbageAndNulBetweenFrames_newestFrameWins();
    void sgOverload_isTheNewestReadingWithNoWeight();
    void formatSwitch_theReadingThatEndsLastWins_data();
    void formatSwitch_theReadingThatEndsLastWins();

private:
    QString send(const QString &builder, const QJSValueList &arguments = {});
    QString lastLine() const;
    void setFormat(int format);
    void receiveReading(const QJsonObject &state);

    // Shared by every test case, so parsing state must not depend on which case ran before.
    std::unique_ptr<WeighProtocolScript> m_protocol;
    std::unique_ptr<ScriptedScale> m_scale;
    std::unique_ptr<SerialPortManager> m_manager;
    QByteArray m_received;
};

void ScaleRoundTripTest::initTestCase()
{
    m_protocol = std::make_unique<WeighProtocolScript>();
    // A script that fails to load aborts the whole run here instead of failing each case
    // separately.
    QVERIFY2(m_protocol->isReady(), qPrintable(m_protocol->errorString()));
}

void ScaleRoundTripTest::init()
{
    m_scale = std::make_unique<ScriptedScale>();
    QVERIFY2(m_scale->start(), qPrintable(m_scale->lastError()));
    // The enumerator is given the scale's pty path, so the manager can see that port among the
    // ones it lists.
    m_manager = std::make_unique<SerialPortManager>(
            std::make_unique<ExtraPathPortEnumerator>(QStringList{m_scale->portPath()}));
    QVERIFY(m_manager->connectSerialPort(m_scale->portPath(), 115200, 8, 0, 1, 0));
}

void ScaleRoundTripTest::cleanup()
{
    // The manager goes first, so its port is closed while the scale's pty still exists.
    m_manager.reset();
    m_scale.reset();
}

// Sends what a builder makes with the CR ending, as every screen does.
QString ScaleRoundTripTest::send(const QString &builder, const QJSValueList &arguments)
{
    QJSValueList args = arguments;
    // Every builder takes the line ending as its last argument, so "\r" is appended after the
    // caller's arguments.
    args.append(QJSValue(QStringLiteral("\r")));
    const QString command = m_protocol->call(builder, args).toString();
    m_manager->sendData(command, false);
    // Trimmed so callers can compare against the bare command, such as "AT+ZERO", and
    // waitForCommand can match it without the CR.
    return command.trimmed();
}

QString ScaleRoundTripTest::lastLine() const
{
    // Empty parts are skipped so the trailing CR LF does not produce an empty last element;
    // "X\r\nOK\r\n" gives "OK".
    const QStringList lines = m_manager->receivedData().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

void ScaleRoundTripTest::setFormat(int format)
{
    const QString command = send(QStringLiteral("printxSet"), {format});
    QVERIFY(m_scale->waitForCommand(command));
    // Waits for the scale's OK to the format change, then clears the window so later parses see
    // only readings in the new format.
    QTRY_VERIFY(m_manager->receivedData().endsWith(QStringLiteral("OK\r\n")));
    m_manager->clearReceivedData();
}

void ScaleRoundTripTest::receiveReading(const QJsonObject &state)
{
    QVERIFY(m_scale->setState(state));
    const QByteArray reading = m_scale->emitReading();
    QVERIFY(!reading.isEmpty());
    // The window holds display text, where unprintable bytes are shown as bracketed hex such as
    // [00], so the raw reading is rendered the same way before comparing.
    QTRY_VERIFY(m_manager->receivedData().endsWith(SerialByteText::renderDisplayText(reading)));
}

void ScaleRoundTripTest::zeroAndTare_commandsReachTheScaleAndMoveTheWeight()
{
    setFormat(1);
    receiveReading({{"gross", 1.5}, {"stable", true}});
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 1.5);

    QCOMPARE(send(QStringLiteral("zero")), QStringLiteral("AT+ZERO"));
    QVERIFY(m_scale->waitForCommand(QStringLiteral("AT+ZERO")));
    QTRY_COMPARE(lastLine(), QStringLiteral("OK"));
    QCOMPARE(m_protocol->parseLine(lastLine()).value("kind").toString(), QStringLiteral("ok"));
    // An empty state keeps the gross of 1.5, so after zeroing at 1.5 the reading shows 0.0.
    receiveReading({});
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 0.0);

    receiveReading({{"gross", 2.0}});
    // The zero point stays at 1.5, so a gross of 2.0 reads 2.0 − 1.5 = 0.5.
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 0.5);

    QCOMPARE(send(QStringLiteral("tare")), QStringLiteral("AT+TARE"));
    QVERIFY(m_scale->waitForCommand(QStringLiteral("AT+TARE")));
    QTRY_COMPARE(lastLine(), QStringLiteral("OK"));
    receiveReading({});
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 0.0);

    send(QStringLiteral("qtarQuery"));
    // The 0.5 net taken by the tare is echoed back with three decimals.
    QTRY_COMPARE(lastLine(), QStringLiteral("AT+QTAR=0.500"));
    const QVariantMap echo = m_protocol->parseLine(lastLine());
    QCOMPARE(echo.value("kind").toString(), QStringLiteral("echo"));
    QCOMPARE(echo.value("key").toString(), QStringLiteral("QTAR"));
    QCOMPARE(echo.value("value").toString(), QStringLiteral("0.500"));
}

void ScaleRoundTripTest::everyOutputFormat_readBackWithStatusStabilityOverloadAndDecimals_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("gross");
    QTest::addColumn<bool>("stable");
    QTest::addColumn<bool>("overload");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("stableSupported");

    QTest::newRow("native stable") << 1 << 12.345 << true << false << 3 << "ST" << true;
    QTest::newRow("native negative unstable") << 1 << -0.04 << false << false << 3 << "US" << true;
    QTest::newRow("native overload") << 1 << 31.0 << false << true << 1 << "OL" << true;
    QTest::newRow("sg stable") << 2 << 12.34 << true << false << 2 << "SG" << true;
    QTest::newRow("sg negative unstable") << 2 << -1.5 << false << false << 3 << "SG" << true;
    // The bare-number format has no stability field, so stableSupported is false and the expected
    // stable value is false even though the row sets it true.
    QTest::newRow("bare number") << 3 << 7.25 << true << false << 2 << "ASCII" << false;
    QTest::newRow("bare negative") << 3 << -0.5 << false << false << 3 << "ASCII" << false;
    QTest::newRow("frame stable") << 4 << 1.23 << true << false << 3 << "S" << true;
    QTest::newRow("frame negative unstable") << 4 << -2.5 << false << false << 2 << "U" << true;
    // In the frame format an overloaded stable reading keeps status S; overload is reported
    // separately.
    QTest::newRow("frame overload byte reads @") << 4 << 99.99 << true << true << 2 << "S" << true;
}

void ScaleRoundTripTest::everyOutputFormat_readBackWithStatusStabilityOverloadAndDecimals()
{
    QFETCH(int, format);
    QFETCH(double, gross);
    QFETCH(bool, stable);
    QFETCH(bool, overload);
    QFETCH(int, decimals);
    QFETCH(QString, status);
    QFETCH(bool, stableSupported);

    setFormat(format);
    receiveReading({{"gross", gross}, {"stable", stable}, {"overload", overload}, {"decimals", decimals}});
    const QVariantMap frame = m_protocol->latestWeight(m_manager->receivedData());
    QCOMPARE(frame.value("kind").toString(), QStringLiteral("weight"));
    QCOMPARE(frame.value("status").toString(), status);
    QCOMPARE(frame.value("weight").toDouble(), gross);
    QCOMPARE(frame.value("stableSupported").toBool(), stableSupported);
    // Stability counts only where the format can carry it.
    QCOMPARE(frame.value("stable").toBool(), stableSupported && stable);
    QCOMPARE(frame.value("overload").toBool(), overload);
    QCOMPARE(frame.value("fractionDigits").toInt(), decimals);
}

void ScaleRoundTripTest::readingSplitAcrossReads_onlyWholeReadingsCount_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("cuts");
    // Bytes at the end of the reading that it may still lack and be whole:
    // a native or SG line is whole before its CR LF, a bare number needs CR.
    QTest::addColumn<int>("optionalTail");

    // In the frame format every byte up to the end is needed, so optionalTail is 0; the cut
    // positions run up to 15 within the frame.
    QTest::newRow("frame after 01") << 4 << QList<int>{1} << 0;
    QTest::newRow("frame after 01 02") << 4 << QList<int>{2} << 0;
    QTest::newRow("frame inside the weight") << 4 << QList<int>{7} << 0;
    QTest::newRow("frame before the check") << 4 << QList<int>{12} << 0;
    QTest::newRow("frame before 03 04") << 4 << QList<int>{13} << 0;
    QTest::newRow("frame before the status byte") << 4 << QList<int>{15} << 0;
    QTest::newRow("frame in four pieces") << 4 << QList<int>{3, 7, 11, 14} << 0;
    QTest::newRow("frame byte by byte") << 4 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << 0;
    QTest::newRow("native inside the number") << 1 << QList<int>{6} << 2;
    QTest::newRow("native before the flags") << 1 << QList<int>{13} << 2;
    QTest::newRow("native before CR LF") << 1 << QList<int>{16} << 2;
    QTest::newRow("sg inside the unit") << 2 << QList<int>{10} << 2;
    QTest::newRow("bare inside the number") << 3 << QList<int>{2} << 1;
    QTest::newRow("bare before CR") << 3 << QList<int>{5} << 1;
    QTest::newRow("bare between CR and LF") << 3 << QList<int>{6} << 1;
}

void ScaleRoundTripTest::readingSplitAcrossReads_onlyWholeReadingsCount()
{
    QFETCH(int, format);
    QFETCH(QList<int>, cuts);
    QFETCH(int, optionalTail);

    setFormat(format);
    receiveReading({{"gross", 0.5}, {"decimals", 3}});
    const QString older = m_manager->receivedData();

    // Every change of the received text is parsed, as the home page does.
    QList<QPair<int, double>> seen;
    // Records the text length and the parsed weight at every change, so partial readings can be
    // checked after the fact.
    connect(m_manager.get(), &SerialPortManager::receivedDataChanged, this, [&] {
        const QString text = m_manager->receivedData();
        seen.append({int(text.size()), m_protocol->latestWeight(text).value("weight").toDouble()});
    });

    QVERIFY(m_scale->setState({{"gross", 1.25}}));
    // emitReading writes the first piece and keeps the rest for writeNextPiece. With n cuts there
    // are n + 1 pieces.
    const QByteArray reading = m_scale->emitReading(cuts);
    QCOMPARE(reading.isEmpty(), false);
    for (int piece = 0; piece < cuts.size(); ++piece) {
        const int arrived = cuts.at(piece);
        // Before each further write, the window must hold exactly the old text plus the bytes up
        // to this cut.
        QTRY_COMPARE(m_manager->receivedData(), older + SerialByteText::renderDisplayText(reading.left(arrived)));
        QVERIFY(m_scale->writeNextPiece());
    }
    QTRY_COMPARE(m_manager->receivedData(), older + SerialByteText::renderDisplayText(reading));

    // The text length from which the new reading counts as whole. For a bare number with
    // optionalTail 1, the reading counts as whole once everything but its final LF has arrived.
    const int wholeAt = int(older.size()
                            + SerialByteText::renderDisplayText(reading.left(reading.size() - optionalTail)).size());
    // Each of the n + 1 pieces changes the text at least once.
    QVERIFY(seen.size() >= cuts.size() + 1);
    for (const auto &[length, weight] : seen)
        QCOMPARE(weight, length >= wholeAt ? 1.25 : 0.5);
    QCOMPARE(seen.last().second, 1.25);
}

void ScaleRoundTripTest::garbageAndNulBetweenFrames_newestFrameWins()
{
    setFormat(4);
    receiveReading({{"gross", 3.0}, {"stable", false}});
    // The length is passed explicitly so the constructor does not stop at the leading NUL bytes.
    QVERIFY(m_scale->writeBytes(QByteArray("\x00\x00\xff noise\x00\r\n", 11)));
    receiveReading({{"gross", 4.5}, {"stable", true}, {"overload", true}});
    QVERIFY(m_scale->writeBytes(QByteArray("\x00\x7f", 2)));
    // NUL and DEL appear in the window as [00] and [7F]; waiting for them ensures the trailing
    // noise has arrived before parsing.
    QTRY_VERIFY(m_manager->receivedData().endsWith(QStringLiteral("[00][7F]")));

    // The noise before and after the second frame must not hide it, and the first frame must not
    // win over it.
    const QVariantMap frame = m_protocol->latestWeight(m_manager->receivedData());
    QCOMPARE(frame.value("weight").toDouble(), 4.5);
    QCOMPARE(frame.value("status").toString(), QStringLiteral("S"));
    QCOMPARE(frame.value("overload").toBool(), true);
}

void ScaleRoundTripTest::sgOverload_isTheNewestReadingWithNoWeight()
{
    setFormat(2);
    receiveReading({{"gross", 1.25}, {"stable", true}, {"decimals", 2}});
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 1.25);

    // The scale shows dashes: the reading before them must not stand.
    receiveReading({{"gross", 40.0}, {"overload", true}});
    // An overloaded SG line carries dashes instead of a number.
    QVERIFY(m_manager->receivedData().endsWith(QStringLiteral("wg-------kg\r\n")));
    QVariantMap frame = m_protocol->latestWeight(m_manager->receivedData());
    QCOMPARE(frame.value("kind").toString(), QStringLiteral("weight"));
    QCOMPARE(frame.value("status").toString(), QStringLiteral("SG"));
    QCOMPARE(frame.value("overload").toBool(), true);
    QCOMPARE(frame.value("stable").toBool(), false);
    // The dashed line counts as the newest reading with weight 0, rather than the parser falling
    // back to the earlier 1.25.
    QCOMPARE(frame.value("weight").toDouble(), 0.0);

    receiveReading({{"gross", 2.5}, {"overload", false}, {"stable", true}});
    frame = m_protocol->latestWeight(m_manager->receivedData());
    // Once the number returns, the overload flag clears with it.
    QCOMPARE(frame.value("overload").toBool(), false);
    QCOMPARE(frame.value("weight").toDouble(), 2.5);
}

void ScaleRoundTripTest::formatSwitch_theReadingThatEndsLastWins_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Formats: 1 native line, 2 SG line, 3 bare number, 4 frame.
    QTest::newRow("frame to native line") << 4 << 1;
    QTest::newRow("frame to SG line") << 4 << 2;
    QTest::newRow("frame to bare number") << 4 << 3;
    QTest::newRow("native line to frame") << 1 << 4;
    QTest::newRow("SG line to bare number") << 2 << 3;
}

void ScaleRoundTripTest::formatSwitch_theReadingThatEndsLastWins()
{
    QFETCH(int, from);
    QFETCH(int, to);

    // The window is cleared only here, so readings in both formats share it later in the case.
    setFormat(from);
    receiveReading({{"gross", 1.25}, {"stable", true}, {"decimals", 2}});
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 1.25);

    // Switched without clearing the window: the old reading is still in it.
    const QString command = send(QStringLiteral("printxSet"), {to});
    QVERIFY(m_scale->waitForCommand(command));
    QTRY_VERIFY(m_manager->receivedData().endsWith(QStringLiteral("OK\r\n")));
    receiveReading({{"gross", 6.5}});
    // The newer reading in the new format must win over the older one still in the window.
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 6.5);

    // The same right after the frame, with no line break between.
    QVERIFY(m_scale->setState({{"format", from}}));
    receiveReading({{"gross", 0.75}});
    QVERIFY(m_scale->setState({{"format", to}}));
    receiveReading({{"gross", 3.5}});
    // Whichever reading ends last in the text gives the weight, even when the formats differ.
    QCOMPARE(m_protocol->latestWeight(m_manager->receivedData()).value("weight").toDouble(), 3.5);
}

QTEST_MAIN(ScaleRoundTripTest)
#include "tst_scaleroundtrip.moc"
