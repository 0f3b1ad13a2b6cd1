#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

// Tells whether anything may have been written to the database between two
// moments on one connection: the rows its own statements changed
// (total_changes) and the commits of every other connection, in this process
// or another (data_version). Both only ever move forward, so two equal stamps
// mean that nothing was written in between.
struct DataStamp
{
    bool valid = false;
    quintptr handle = 0;
    qint64 ownChanges = 0;
    qint64 otherCommits = 0;

    // An invalid stamp when it cannot be read; it equals no other stamp.
    static DataStamp of(const QSqlDatabase &connection);

    bool sameAs(const DataStamp &other) const
    {
        return valid && other.valid && handle == other.handle && ownChanges == other.ownChanges
                && otherCommits == other.otherCommits;
    }
};
