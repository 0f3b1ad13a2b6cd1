#include <QProcess>
#include <QtTest>

// The three ways the shell ends the run, each in a process of its own: the
// real start-up with a root document that takes that way.
class RunEndTest : public QObject
{
    Q_OBJECT

private slots:
    void endsWithZero_data();
    void endsWithZero();
};

void RunEndTest::endsWithZero_data()
{
    QTest::addColumn<QString>("rootDocument");
    QTest::newRow("Router.back on the last page") << QStringLiteral("RouterBackOnLastPage.qml");
    QTest::newRow("close button without a handler") << QStringLiteral("HeaderCloseWithoutHandler.qml");
    QTest::newRow("home page on closeRequested") << QStringLiteral("MainClosedFromTheHeader.qml");
}

void RunEndTest::endsWithZero()
{
    QFETCH(QString, rootDocument);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_PROBE_ROOT"), QStringLiteral(RUN_END_DATA "/") + rootDocument);
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(QStringLiteral(STARTUP_PROBE), {});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
}

QTEST_GUILESS_MAIN(RunEndTest)
#include "tst_runend.moc"
