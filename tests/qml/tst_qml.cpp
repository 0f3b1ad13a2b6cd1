#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

// Gives every QML test the module's resource root, as the application does.
class QmlTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tarvos_qml, QmlTestSetup)

#include "tst_qml.moc"
