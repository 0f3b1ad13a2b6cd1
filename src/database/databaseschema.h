#pragma once

#include <QStringList>

namespace DatabaseSchema {

// The user_version the statements stamp.
inline constexpr int version = 1;

// Idempotent statements that create every table and index and stamp the
// schema version; run together in one transaction.
const QStringList &statements();

} // namespace DatabaseSchema
