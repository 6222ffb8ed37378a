#pragma once

#include "system/SystemPaths.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zentrova {

// PRETTY_NAME of os-release text, its quotes and backslash escapes undone as
// a shell would (the file's own rules); nothing when it is absent or empty.
std::optional<QString> osReleasePrettyName(const QByteArray& text);

// The name of the system for the status bars: PRETTY_NAME of /etc/os-release,
// else of /usr/lib/os-release, else "OS inconnu".
QString operatingSystemName(const SystemPaths& paths = SystemPaths::fromEnvironment());

} // namespace zentrova
