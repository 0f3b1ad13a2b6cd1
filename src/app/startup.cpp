#include "app/startup.h"

#include "database/localdatabase.h"
#include "print/service/printservice.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace Startup {

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QLatin1String(displayName));
    QCoreApplication::setOrganizationDomain(QLatin1String(organizationDomain));
    QCoreApplication::setApplicationName(QLatin1String(displayName));
}

void prepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
}

void prepareApplication()
{
    setApplicationIdentity();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Before the engine, so no QML runs ahead of the first open. The result is
    // not needed: every operation retries and QML reads lastError.
    LocalDatabase::sharedInstance()->initialize();
}

void prepareEngine(QQmlApplicationEngine &engine)
{
    // One print service for the whole run, never deleted; set before the root
    // document loads so that every binding can reach it.
    engine.rootContext()->setContextProperty(QStringLiteral("printService"),
                                             new PrintService(nullptr));
    // Queued, so that exec() starts and then returns the code.
    QObject::connect(
            &engine, &QQmlApplicationEngine::objectCreationFailed, QCoreApplication::instance(),
            [] { QCoreApplication::exit(-1); }, Qt::QueuedConnection);
}

void loadRootDocument(QQmlApplicationEngine &engine, const QUrl &rootDocument)
{
    // Qt 6.4 neither adds the module resource root to the import path nor has
    // loadFromModule; both are needed for the module's QML-defined types.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!rootDocument.isEmpty()) {
        engine.load(rootDocument);
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    engine.loadFromModule("Tarvos", "Main");
#else
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tarvos/Main.qml")));
#endif
}

int run(int argc, char *argv[], const QUrl &rootDocument)
{
    prepareProcess();
    QGuiApplication app(argc, argv);
    prepareApplication();

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    loadRootDocument(engine, rootDocument);

    return QGuiApplication::exec();
}

} // namespace Startup
