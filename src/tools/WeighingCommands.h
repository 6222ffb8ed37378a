#pragma once

#include <QStringList>

namespace zentrova::tool {

// "zentrova-tool weighing show [--database NAME] ID" with the words after
// "weighing"; returns the exit code.
int runWeighingCommand(const QStringList& args);

} // namespace zentrova::tool
