#include "store/BlobFiles.h"

#include <QFile>

namespace zentrova {

QVariant blobFromFile(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
        return QVariant(QMetaType::fromType<QByteArray>());
    return QVariant(f.readAll());
}

void removeWorkingFile(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

QString blobToFile(const QVariant& column, const QString& path)
{
    if (!column.isNull()) {
        const QByteArray bytes = column.toByteArray();
        if (!bytes.isEmpty()) {
            // Working copies, rewritten at every read: no need to force them
            // to disk.
            QFile f(path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) != bytes.size()) {
                f.close();
                QFile::remove(path);
            }
        }
    }
    return QFile::exists(path) ? path : QString();
}

} // namespace zentrova
