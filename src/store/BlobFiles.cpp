/*
 * Moves BLOB values between database columns and files, in both directions. A file's bytes become
 * a value to bind, and a column's bytes go to a working copy or to a shared file. An absent file
 * counts as an empty column, not as a failure.
 */
#include "store/BlobFiles.h"

#include "platform/SharedFile.h"
#include "platform/WorkingFile.h"

#include <QFile>

namespace zentrova {

BlobParameter blobFromFile(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.exists())
        return {QVariant(QMetaType::fromType<QByteArray>()), {}};
    if (!f.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, f.errorString())};
    QByteArray bytes = f.readAll();
    // readAll returns what it got even when it fails midway, so the error is checked afterwards;
    // otherwise a truncated file would be bound as whole.
    if (f.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, f.errorString())};
    return {QVariant(std::move(bytes)), {}};
}

void removeWorkingFile(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

QString blobToFile(const QVariant& column, const QString& path, QStringList& errors)
{
    if (!column.isNull()) {
        const QByteArray bytes = column.toByteArray();
        // Working copies, rewritten at every read: no need to force them
        // to disk, but every write must have succeeded.
        if (!bytes.isEmpty())
            if (const QString error = writeWorkingFile(path, bytes); !error.isEmpty())
                errors << error;
    }
    // Existence decides, not the write: after a null column, a file from an earlier read would
    // still be returned, hence removeWorkingFile beforehand.
    return QFile::exists(path) ? path : QString();
}

QString blobToSharedFile(const QVariant& column, const QString& path)
{
    const QByteArray bytes = column.isNull() ? QByteArray() : column.toByteArray();
    if (bytes.isEmpty()) {
        removeWorkingFile(path);
        return {};
    }
    return replaceFileIfChanged(path, bytes) ? path : QString();
}

} // namespace zentrova
