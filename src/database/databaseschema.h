#pragma once

#include <QStringList>

namespace DatabaseSchema {

// The user_version the statements stamp.
inline constexpr int version = 1;

// The index of the product list's order (sort ascending, id descending). Files
// stamped with this version before it existed lack it, so a file counts as
// having the schema only when it has this index too.
inline constexpr char listOrderIndex[] = "idx_product_sort_id";

// Idempotent statements that create every table and index and stamp the
// schema version; run together in one transaction.
const QStringList &statements();

} // namespace DatabaseSchema
