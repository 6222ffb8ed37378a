#pragma once

#include "system/SystemCommand.h"

#include <QString>

namespace zentrova::test {

// What Debian's desktop-file-validate finds wrong in a .desktop or
// .directory file (hints included); empty when it accepts the file.
inline QString desktopFileValidation(const QString& path)
{
    SystemCommand validate;
    validate.program = QStringLiteral("desktop-file-validate");
    validate.arguments = {path};
    validate.timeoutMs = 20'000;
    const CommandResult r = runCommand(validate);
    if (!r.started)
        return r.failureText() + QStringLiteral(" (paquet desktop-file-utils)");
    const QString said = QString::fromUtf8(r.output + r.errorOutput).trimmed();
    if (!r.succeeded())
        return said.isEmpty() ? r.failureText() : said;
    return said;
}

} // namespace zentrova::test
