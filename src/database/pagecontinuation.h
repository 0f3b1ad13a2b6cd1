#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "database/datastamp.h"
#include "database/pagedquery.h"

// Where the last full page of a product list ended: its query, the next
// window, the sort key and id of its last row and the count of all matches.
// The page after it can then go on from that row instead of stepping over
// every row before it again, and reuse the count; this holds only as long as
// nothing has been written to the database since.
class PageContinuation
{
public:
    // True when window is the page right after the remembered one, of the
    // same keyword and size, and stamp says nothing was written since.
    bool follows(const QString &keyword, PageWindow window, const DataStamp &stamp) const;

    // Remembers the end of page when it is full and stamp is valid (the
    // database did not change while it was read); otherwise forgets.
    void remember(const QString &keyword, PageWindow window, const QVariantMap &page,
                  const DataStamp &stamp);
    void forget();

    QVariant lastSort() const { return m_lastSort; }
    QVariant lastId() const { return m_lastId; }
    int total() const { return m_total; }

private:
    QString m_keyword;
    int m_limit = 0;
    qint64 m_nextOffset = -1;
    QVariant m_lastSort;
    QVariant m_lastId;
    int m_total = 0;
    DataStamp m_stamp;
};
