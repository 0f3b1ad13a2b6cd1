#include "fixtureports.h"
#include "print/service/printservice.h"
#include "qmlfixtures.h"
#include "qmlmessagelog.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

// The one QtQuickTest runner. Every QML test gets what the application gives
// its documents (the module's resource root, a "printService") and the shared
// fixtures (module LumiroFixtures). Its own HOME and XDG folders come from
// tests/run-isolated.sh.
//
// "printService" is a real PrintService, or the fake one when the test is
// registered with LUMIRO_QML_PRINT_SERVICE=fake. Port lists of serial
// connections made by a test also hold the ports of FixturePorts (the
// pseudo-terminals of scripted scales). Qt.exit() does not end the run: the
// request is recorded in AppExit.
class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        FixturePorts::installEnumerator();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlFixtures::registerTypes();
        connect(engine, &QQmlEngine::exit, AppExitRecorder::instance(), &AppExitRecorder::record);
        engine->rootContext()->setContextProperty(QStringLiteral("printService"), createPrintService(engine));
    }

private:
    static QObject *createPrintService(QQmlEngine *engine)
    {
        if (qEnvironmentVariable("LUMIRO_QML_PRINT_SERVICE") != QLatin1String("fake"))
            return new PrintService(engine);
        QQmlComponent component(engine, QmlFixtures::fakePrintServiceUrl());
        QObject *fake = component.create();
        if (!fake)
            qFatal("FakePrintService: %s", qPrintable(component.errorString()));
        fake->setParent(engine);
        return fake;
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tarvos_qml, QmlTestSetup)

#include "tst_qml.moc"
