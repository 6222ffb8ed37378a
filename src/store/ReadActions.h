#pragma once

#include "store/SqlStatement.h"

namespace zentrova {

// Browsing actions of the record reads.
enum ReadAction { ActionFirst = -2, ActionPrevious = -1, ActionExact = 0, ActionNext = 1, ActionLast = 2 };

// Appends the lines that choose the row of a read by action on an
// identifier column: exact, previous, next, first, last. padded puts the
// extra spaces after WHERE that some of the statements carry.
void appendActionLines(SqlStatement& st, int action, const QString& column, const QString& id, bool padded);

} // namespace zentrova
