#pragma once

#include "system/PackageManager.h"

#include <QString>

namespace zentrova {

// Empties a copied database of its sample aircraft and revokes every role
// membership left in it but the administrator's and the lookup account's,
// logging each step. The database is opened by path through the embedded
// engine as the administrator: it is the installer's own copy, not yet
// anyone else's, so the server need not be able to reach it. shownPath is
// the name the messages give it. Answers whether the database could be
// opened; a failing statement is shown and the preparation goes on.
bool Prepare_Base(const QString& path, const QString& sysdbaPassword, const QString& lookupUser, const LogLine& log,
                  const QString& shownPath = {});

} // namespace zentrova
