/*
 * Rewrites absolute system paths to lie under an optional scratch root.
 */
#include "system/SystemPaths.h"

#include <QDir>

namespace zentrova {

SystemPaths::SystemPaths(const QString& root)
{
    if (root.isEmpty())
        return;
    root_ = QDir::cleanPath(QDir(root).absolutePath());
    // "/" as root means the real machine; kept, it would turn "/etc" into "//etc".
    if (root_ == QLatin1String("/"))
        root_.clear();
}

SystemPaths SystemPaths::fromEnvironment() { return SystemPaths(qEnvironmentVariable(kRootVariable)); }

QString SystemPaths::map(const QString& systemPath) const
{
    if (!systemPath.startsWith(QLatin1Char('/')))
        return {};
    // Cleaning first keeps "/../.." from climbing out of the scratch root.
    QString clean = QDir::cleanPath(systemPath);
    // "/../../etc" loses one "/.." per pass and ends as "/etc"; a real name such as "/..data" is
    // left alone.
    while (clean.startsWith(QLatin1String("/..")) && (clean.size() == 3 || clean.at(3) == QLatin1Char('/')))
        clean = clean.size() == 3 ? QStringLiteral("/") : clean.mid(3);
    if (root_.isEmpty())
        return clean;
    return clean == QLatin1String("/") ? root_ : root_ + clean;
}

} // namespace zentrova
