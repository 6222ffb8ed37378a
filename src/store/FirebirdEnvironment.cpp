/*
 * Settles which lock folder the embedded engine uses and records it in the process environment, so
 * the first call chooses and later calls return the same folder.
 */
#include "store/FirebirdEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zentrova {

QString ensureEmbeddedLockFolder()
{
    const QByteArray existing = qgetenv("FIREBIRD_LOCK");
    if (!existing.isEmpty())
        return QString::fromLocal8Bit(existing);

    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/zentrova/firebird-lock");
    QDir().mkpath(folder);
    // Owner-only access, as the folder serves this user alone.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return folder;
}

} // namespace zentrova
