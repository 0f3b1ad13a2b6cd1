#pragma once

#include <QString>

// The database keeps local time as text "yyyy-MM-dd HH:mm:ss", which orders
// like time when compared as text.
namespace DatabaseTime {

inline constexpr char storedFormat[] = "yyyy-MM-dd HH:mm:ss";

QString currentDateTimeText();

// Rewrites a readable time text in the stored format; an empty text becomes
// now, an unreadable one is kept trimmed.
QString normalizeOccurredAt(const QString &text);

} // namespace DatabaseTime
