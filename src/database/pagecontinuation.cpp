/*
 * Keeps the bookmark left by a full page of a product query. remember() stores it under a valid
 * stamp, follows() says whether a request is the very next page of that same query, and forget()
 * restores the default state.
 */
#include "database/pagecontinuation.h"

#include <QVariantList>

bool PageContinuation::follows(const QString &keyword, PageWindow window, const DataStamp &stamp) const
{
    // The default next offset of -1 follows no window.
    return m_nextOffset >= 0 && window.offset == m_nextOffset && window.limit == m_limit
            && keyword == m_keyword && stamp.sameAs(m_stamp);
}

void PageContinuation::remember(const QString &keyword, PageWindow window, const QVariantMap &page,
                                const DataStamp &stamp)
{
    const QVariantList rows = page.value(QStringLiteral("Data")).toList();
    // A short page is the last one, so there is nothing to continue from.
    if (!stamp.valid || rows.size() != window.limit) {
        forget();
        return;
    }
    const QVariantMap last = rows.constLast().toMap();
    m_keyword = keyword;
    m_limit = window.limit;
    // For example, offset 120 with limit 60 expects the next request at 180.
    m_nextOffset = window.offset + window.limit;
    m_lastSort = last.value(QStringLiteral("Sort"));
    m_lastId = last.value(QStringLiteral("Id"));
    m_total = page.value(QStringLiteral("Total")).toInt();
    m_stamp = stamp;
}

void PageContinuation::forget()
{
    *this = PageContinuation();
}
