#include "database/databasetime.h"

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

// The local zone skips the clock times of a daylight-saving change and reads
// them as invalid. Only the clock time is stored, so such a text is read again
// with a UTC designator appended, which skips none.
QDateTime readSkippedClockTime(const QString &text)
{
    const QString spacedUtc = text + QStringLiteral(" Z");
    QDateTime time = QDateTime::fromString(spacedUtc, QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
    if (!time.isValid())
        time = QDateTime::fromString(spacedUtc, QStringLiteral("yyyy-MM-dd HH:mm t"));
    if (!time.isValid())
        time = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODate);
    if (!time.isValid())
        time = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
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
    QDateTime time = readTime(trimmed);
    if (!time.isValid())
        time = readSkippedClockTime(trimmed);
    // toString renders the clock time in the text's own offset, which is what
    // the operator typed or the sender meant.
    return time.isValid() ? time.toString(QLatin1String(storedFormat)) : trimmed;
}

} // namespace DatabaseTime
