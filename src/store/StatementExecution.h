#pragma once

#include "store/SqlStatement.h"

class QSqlQuery;

namespace zentrova {

// Prepares and runs a statement on a query made in the right transaction,
// binding its BLOB parameters from their files. A statement marked not
// runnable, a file that is there but cannot be read, or the server's refusal
// gives false with the reason in error.
bool executeStatement(const SqlStatement& statement, QSqlQuery& query, QString& error);

} // namespace zentrova
