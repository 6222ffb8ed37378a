#pragma once

#include <QStringList>

namespace zentrova::tool {

// "zentrova-tool weighing show [--database NAME] ID" with the words after
// "weighing"; returns the exit code.
int runWeighingCommand(const QStringList& args);

// "zentrova-tool report [--database NAME] ID [OUT.pdf]": the printed report
// of a stored weighing, written to OUT.pdf or under the registration's name
// in the program folder; prints the path written.
int runReportCommand(const QStringList& args);

} // namespace zentrova::tool
