#pragma once

#include <QStringList>

namespace zentrova::tool {

// "zentrova-tool calc ..." with the words after "calc"; returns the exit code.
int runCalcCommand(const QStringList& args);

} // namespace zentrova::tool
