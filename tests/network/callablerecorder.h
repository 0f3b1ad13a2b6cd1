#pragma once

#include "network/networkcallable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

// Records every signal of a NetworkCallable in arrival order, with its
// arguments and whether it arrived on the GUI thread.
class CallableRecorder : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        QString name;
        QVariantList arguments;
        bool onGuiThread = false;
    };

    explicit CallableRecorder(QObject *parent = nullptr);

    NetworkCallable *callable() const { return m_callable; }
    const QList<Entry> &entries() const { return m_entries; }
    QStringList names() const;
    // names() without the progress signals, whose count depends on timing.
    QStringList milestones() const;
    // Arguments of the first signal of that name (empty when it never came).
    QVariantList argumentsOf(const QString &name) const;
    bool finished() const { return names().contains(QStringLiteral("finish")); }
    bool allOnGuiThread() const;
    // Runs the event loop until finish() arrived.
    bool waitForFinish(int timeoutMs = 20000);

private:
    void record(const QString &name, const QVariantList &arguments);

    QPointer<NetworkCallable> m_callable;
    QList<Entry> m_entries;
};
