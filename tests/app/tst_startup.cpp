/*
 * Loads the application's QML root document, in this process and in a separate probe process, and
 * checks the window it shows, the exit code when the document is broken, settings kept from one
 * run to the next, the removal of stale login keys at start and the QML singletons. runProbe
 * passes the document to the probe through an environment variable and returns the probe's exit
 * code, so whole runs can be checked without ending this test.
 */
#include "app/settingsstore.h"
#include "app/startup.h"
#include "app/tools.h"

#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

int runProbe(const QString &rootDocument)
{
    QProcess probe;
    // The probe gets this process's environment plus the document it must load.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIRO_PROBE_ROOT"), rootDocument);
    probe.setProcessEnvironment(env);
    // The probe's output goes straight to this test's output.
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(QStringLiteral(STARTUP_PROBE), {});
    // -1000 cannot be an exit code, so a timeout or crash never passes for a real result.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
        return -1000;
    return probe.exitCode();
}

// Removal order is checked, so these keys are listed in the order the document must remove them.
const QStringList staleKeys{
    QStringLiteral("login/remember"), QStringLiteral("login/phoneNumber"), QStringLiteral("login/password"),
    QStringLiteral("user/token"), QStringLiteral("user/phoneNumber"), QStringLiteral("user/nickName"),
    QStringLiteral("user/avatarUrl")};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void mainDocument_showsLumiroWindow();
    void brokenMain_endsRunWithMinusOne();
    void settingsWrittenInOneRun_areFoundInTheNext();
    void mainDocument_removesStaleLoginKeysOnly();
    void qmlSingletons_areTheSharedInstances_data();
    void qmlSingletons_areTheSharedInstances();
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
    // The window must be 1280 by 720 pixels when first shown.
    QCOMPARE(window->size(), QSize(1280, 720));
    QVERIFY(window->isVisible());
}

void StartupTest::brokenMain_endsRunWithMinusOne()
{
    QCOMPARE(runProbe(QStringLiteral(BROKEN_MAIN)), 255); // -1 as the process exit status
}

void StartupTest::settingsWrittenInOneRun_areFoundInTheNext()
{
    // Two separate probe processes: the second sees only what the first wrote to the settings
    // file.
    QCOMPARE(runProbe(QStringLiteral(TEST_DATA "/WriteSettings.qml")), 0);
    QCOMPARE(runProbe(QStringLiteral(TEST_DATA "/ReadSettings.qml")), 0);
}

void StartupTest::mainDocument_removesStaleLoginKeysOnly()
{
    Startup::setApplicationIdentity();
    // QPointer turns null if the shared store is deleted, which the checks after the engine's
    // scope rely on.
    QPointer<SettingsStore> store = SettingsStore::sharedInstance();
    for (const QString &key : staleKeys)
        store->setValue(key, QStringLiteral("stale"));
    store->setValue(QStringLiteral("scale/unit"), 1);
    // Set up after the seeding writes, so only changes made while loading are recorded.
    QSignalSpy spy(store, &SettingsStore::valueChanged);
    {
        QQmlApplicationEngine engine;
        Startup::loadRootDocument(engine);
        QCOMPARE(engine.rootObjects().size(), 1);

        QStringList removed;
        for (const QList<QVariant> &args : spy) {
            removed.append(args.at(0).toString());
            // Each recorded change must be a removal.
            QVERIFY(!args.at(1).isValid());
        }
        // Exactly the stale keys, in that order; scale/unit is not touched.
        QCOMPARE(removed, staleKeys);
    }
    // The store outlives the engine: native code keeps using it.
    QVERIFY(store);
    QCOMPARE(SettingsStore::sharedInstance(), store.data());
    for (const QString &key : staleKeys)
        QVERIFY2(!store->contains(key), qPrintable(key));
    QCOMPARE(store->value(QStringLiteral("scale/unit")), QVariant(1));
}

void StartupTest::qmlSingletons_areTheSharedInstances_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QObject *>("shared");
    // The shared instances are fetched before any engine exists; the engine must hand out these
    // same objects.
    QTest::newRow("SettingsStore") << QStringLiteral("SettingsStore") << static_cast<QObject *>(SettingsStore::sharedInstance());
    QTest::newRow("Tools") << QStringLiteral("Tools") << static_cast<QObject *>(Tools::sharedInstance());
}

void StartupTest::qmlSingletons_areTheSharedInstances()
{
    QFETCH(QString, name);
    QFETCH(QObject *, shared);
    QQmlEngine engine;
    // The module's QML files are found under this resource path.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // A one-line document imports the module and binds the singleton to a property, so the
    // engine's instance can be read back from C++.
    component.setData("import QtQml\nimport Tarvos\nQtObject { property var singleton: " + name.toUtf8() + " }",
                      QUrl());
    // create returns null on error, and errorString then says why.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("singleton").value<QObject *>(), shared);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
