#include "store/BlobFiles.h"

#include <QFile>
#include <QSaveFile>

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
            QSaveFile f(path);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(bytes);
                f.commit();
            }
        }
    }
    return QFile::exists(path) ? path : QString();
}

} // namespace zentrova
