#include "store/DatabaseDraft.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {

namespace {

// Renames without ever replacing what is at the new name.
bool renameNoReplace(const QString& from, const QString& to, QString& why)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // File systems that cannot do it still give hard links, which never
    // replace either.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(a.constData(), b.constData()) == 0) {
            ::unlink(a.constData());
            return true;
        }
    }
    why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

DatabaseDraft::DatabaseDraft(const QString& target) : target_(QFileInfo(target).absoluteFilePath())
{
    folder_ = target_ + QStringLiteral(".creating");
    path_ = folder_ + QLatin1Char('/') + QFileInfo(target_).fileName();
    // Two creations of the same name take turns; a lock left by a killed
    // one is taken over, since its process is gone.
    lock_ = std::make_unique<QLockFile>(folder_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        error_ = lock_->error() == QLockFile::LockFailedError
                     ? QStringLiteral("Le fichier %1 est en cours de création par un autre programme").arg(target_)
                     : QStringLiteral("Impossible de créer le fichier %1").arg(lock_->fileName());
        lock_.reset();
        return;
    }
    lockOnStop_.emplace(lock_->fileName());
    folderOnStop_.emplace(folder_);
    QDir(folder_).removeRecursively();
    if (::mkdir(QFile::encodeName(folder_).constData(), S_IRWXU) != 0)
        error_ = QStringLiteral("Impossible de créer le dossier %1 : %2")
                     .arg(folder_, QString::fromLocal8Bit(std::strerror(errno)));
}

DatabaseDraft::~DatabaseDraft()
{
    if (!lock_)
        return;
    QDir(folder_).removeRecursively();
    folderOnStop_.reset();
    lock_.reset();
    lockOnStop_.reset();
}

QString DatabaseDraft::putInPlace(bool ownerOnly)
{
    if (ownerOnly && !QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner))
        return QStringLiteral("Impossible de réserver le fichier %1 à son propriétaire").arg(path_);
    QString why;
    if (!renameNoReplace(path_, target_, why))
        return QStringLiteral("Impossible de nommer la base %1 : %2").arg(target_, why);
    return {};
}

} // namespace zentrova
