#include "platform/SharedFile.h"

#include <QFile>
#include <QSaveFile>

namespace zentrova {

namespace {

bool holds(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() != bytes.size())
        return false;
    return f.readAll() == bytes;
}

} // namespace

bool replaceFileIfChanged(const QString& path, const QByteArray& bytes)
{
    if (holds(path, bytes))
        return true;
    QSaveFile f(path);
    // Writing in place would be the very half-written file this avoids.
    f.setDirectWriteFallback(false);
    // The user's own, like every file the program writes for itself.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace zentrova
