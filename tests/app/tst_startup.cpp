#include "startup.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void mainDocument_showsLumiroWindow();
    void brokenMain_endsRunWithMinusOne();
};

void StartupTest::mainDocument_showsLumiroWindow()
{
    Startup::setApplicationIdentity();
    QQmlApplicationEngine engine;
    Startup::loadRootDocument(engine);
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("Lumiro"));
    QCOMPARE(window->size(), QSize(1280, 720));
    QVERIFY(window->isVisible());
}

void StartupTest::brokenMain_endsRunWithMinusOne()
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_PROBE_ROOT"), QStringLiteral(BROKEN_MAIN));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(STARTUP_PROBE), {});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 255); // -1 as the process exit status
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
