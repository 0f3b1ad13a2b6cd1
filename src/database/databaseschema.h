#pragma once

#include <QStringList>

namespace DatabaseSchema {

// Idempotent statements that create every table and index and stamp the
// schema version; run together in one transaction.
const QStringList &statements();

} // namespace DatabaseSchema
