#include "databasetime.h"

#include <QDateTime>

namespace DatabaseTime {

namespace {

QDateTime readTime(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid())
        time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time;
}

} // namespace

QString currentDateTimeText()
{
    return QDateTime::currentDateTime().toString(QLatin1String(storedFormat));
}

QString normalizeOccurredAt(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return currentDateTimeText();
    const QDateTime time = readTime(trimmed);
    // toString renders the clock time in the text's own offset, which is what
    // the operator typed or the sender meant.
    return time.isValid() ? time.toString(QLatin1String(storedFormat)) : trimmed;
}

} // namespace DatabaseTime
