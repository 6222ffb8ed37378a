#pragma once

#include <QString>

namespace zentrova {

class SystemPaths;

// The name of the operating system for a status bar: PRETTY_NAME of
// os-release, or "OS inconnu".
QString osPrettyName(const SystemPaths& paths);

} // namespace zentrova
