#include "app/pointerpress.h"

#include "app/sharedinstance.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

PointerPress::PointerPress(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

PointerPress::~PointerPress() = default;

PointerPress *PointerPress::sharedInstance()
{
    return sharedInstanceOf<PointerPress>();
}

PointerPress *PointerPress::create(QQmlEngine *, QJSEngine *)
{
    return asQmlSingleton(sharedInstance());
}

bool PointerPress::isOn(QQuickItem *item) const
{
    if (!m_underWay || !item || !m_window || item->window() != m_window || !item->isVisible())
        return false;
    return item->contains(item->mapFromScene(m_scenePosition));
}

// A point of an event sent to the window is in the window's coordinates,
// which are its scene's: position(), since a touch point's scenePosition()
// is still the screen's until the window itself has handled the event.
bool PointerPress::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWindowType() || !qobject_cast<QQuickWindow *>(watched))
        return false;
    auto *window = static_cast<QWindow *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        begin(window, static_cast<QMouseEvent *>(event)->position());
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            release();
        break;
    case QEvent::TouchBegin: {
        const auto &points = static_cast<QTouchEvent *>(event)->points();
        if (!points.isEmpty())
            begin(window, points.first().position());
        break;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        release();
        break;
    default:
        break;
    }
    return false;
}

void PointerPress::begin(QWindow *window, const QPointF &scenePosition)
{
    m_window = window;
    m_scenePosition = scenePosition;
    m_underWay = true;
    ++m_press;
}

// The release is still being handled when it passes here: the press ends
// once the event loop takes its next turn.
void PointerPress::release()
{
    if (!m_underWay)
        return;
    const quint64 press = m_press;
    QMetaObject::invokeMethod(this, [this, press] { finish(press); }, Qt::QueuedConnection);
}

void PointerPress::finish(quint64 press)
{
    if (press == m_press)
        m_underWay = false;
    emit finished();
}
