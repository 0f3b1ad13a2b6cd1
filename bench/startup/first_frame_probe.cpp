#include "app/startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>

// first_frame_probe main|bare: starts Lumiro's real start-up (main) or a bare
// Qt Quick ApplicationWindow (bare), prints "frame" when the first window has
// swapped its first frame and ends the process at once.
namespace {

class FirstFrameWatcher : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *window = qobject_cast<QQuickWindow *>(watched); window && !m_watching) {
            m_watching = true;
            connect(window, &QQuickWindow::frameSwapped, window, [] {
                std::fputs("frame\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            }, Qt::DirectConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_watching = false;
};

void watchFirstFrame()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameWatcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "bare") == 0) {
        QGuiApplication app(argc, argv);
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\n"
                        "import QtQuick.Controls\n"
                        "ApplicationWindow { width: 1280; height: 720; visible: true; title: \"Bare\" }");
        return QGuiApplication::exec();
    }
    return Startup::run(argc, argv);
}
