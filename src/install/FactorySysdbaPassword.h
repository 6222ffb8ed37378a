#pragma once

#include "system/SystemPaths.h"

#include <QByteArray>
#include <QString>

namespace zentrova {

// The administrator's password Debian's server package chose and wrote
// down for root, which the installer offers (masked) in place of a factory
// value; empty when there is none to read. Never logged.
QString factorySysdbaPassword(const SystemPaths& paths);

// The password of that file's text: its ISC_PASSWORD line, quoted as a shell
// would read it.
QString sysdbaPasswordFromFile(const QByteArray& text);

} // namespace zentrova
