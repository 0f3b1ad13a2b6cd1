#include "loopbackhttpserver.h"

#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

// Gives every QML test the module's resource root, as the application does,
// and the shared fixtures (module LumiroFixtures).
class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlFixtures::registerTypes();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tarvos_qml, QmlTestSetup)

#include "tst_qml.moc"
