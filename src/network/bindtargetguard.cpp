/*
 * Sets the flag and emits triggered() once the watched target is destroyed; a null target is
 * flagged at construction.
 */
#include "network/bindtargetguard.h"

BindTargetGuard::BindTargetGuard(QObject *target)
{
    if (!target) {
        m_triggered.storeRelease(1);
        return;
    }
    connect(target, &QObject::destroyed, this, &BindTargetGuard::trigger);
}

void BindTargetGuard::trigger()
{
    m_triggered.storeRelease(1);
    emit triggered();
}
