#pragma once

#include <QStringList>

namespace zentrova::tool {

// "db create PATH", "db init-default" and "db upgrade [--database PATH]";
// returns the exit code.
int runDbCommand(const QStringList& args);

} // namespace zentrova::tool
