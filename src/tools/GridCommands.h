#pragma once

#include <QStringList>

namespace zentrova::tool {

// "zentrova-tool grid ..." with the words after "grid"; returns the exit code.
int runGridCommand(const QStringList& args);

} // namespace zentrova::tool
