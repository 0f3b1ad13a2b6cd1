#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QWindow;

// The press of a mouse button or a finger that a window is handling now.
//
// A pop-up that closes on a press outside it does so before any item under
// the press has seen that press, so its host cannot yet tell which item was
// pressed. This tells it: an application-wide event filter sees every press
// of every window before the window's own filters (the pop-up layer among
// them) and its items do.
class PointerPress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default argument: Qt 6.4 builds a default-constructible QML
    // singleton itself instead of asking create() for the shared instance.
    explicit PointerPress(QObject *parent);
    ~PointerPress() override;

    static PointerPress *sharedInstance();
    static PointerPress *create(QQmlEngine *, QJSEngine *);

    // Whether a press is under way (from its press until its release has been
    // handled) that began inside the item, in the item's window, while the
    // item was shown.
    Q_INVOKABLE bool isOn(QQuickItem *item) const;

signals:
    // A press has ended: every item has handled its release (or the window
    // cancelled it).
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(QWindow *window, const QPointF &scenePosition);
    void release();
    void finish(quint64 press);

    QPointer<QWindow> m_window;
    QPointF m_scenePosition;
    bool m_underWay = false;
    // Counts presses, so that the end of one press does not end a later one
    // that began before the end was handled.
    quint64 m_press = 0;
};
