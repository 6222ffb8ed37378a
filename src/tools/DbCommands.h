#pragma once

#include <QStringList>

namespace zentrova::tool {

// "db create PATH" and "db init-default"; returns the exit code.
int runDbCommand(const QStringList& args);

} // namespace zentrova::tool
