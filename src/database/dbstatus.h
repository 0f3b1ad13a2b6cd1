#pragma once

#include <QString>

// Outcome of one database step: ok, or the Chinese reason that becomes
// LocalDatabase::lastError.
struct DbStatus
{
    bool ok = true;
    QString error;

    static DbStatus success() { return {}; }
    static DbStatus failure(const QString &reason) { return {false, reason}; }
};
