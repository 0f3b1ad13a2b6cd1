#pragma once

#include <QAtomicInt>
#include <QObject>

// Watches a request's bound target on the target's own thread, so the pool
// task never touches the target: the task reads isTriggered() and listens to
// triggered(). A null target counts as already destroyed.
class BindTargetGuard : public QObject
{
    Q_OBJECT

public:
    explicit BindTargetGuard(QObject *target);

    bool isTriggered() const { return m_triggered.loadAcquire() != 0; }

signals:
    void triggered();

private:
    void trigger();

    QAtomicInt m_triggered;
};
