/*
 * Replaces a file with a copy by filling a temporary file in the same folder and renaming it.
 * placeFileCopy opens the folder once and makes its checks, the temporary file, the backup link
 * and the rename relative to that descriptor, so they stay in one folder even if its path changes
 * meaning meanwhile. From the byte copy on, the steps share one error string: the first failure
 * fills it, the later steps are skipped, and one exit removes the temporary file. The helpers
 * report the same way, an empty string meaning success.
 */
#include "install/DatabasePlacement.h"

#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zentrova {

namespace {

// Reads errno when called, so it belongs directly after the call that failed, before anything else
// can change it.
QString systemError(const QString& step) { return step + QStringLiteral(" : ") + systemErrorText(errno); }

QString copyBytes(int from, int to)
{
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    while (true) {
        const ssize_t got = ::read(from, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemError(QStringLiteral("lecture"));
        if (got == 0)
            return {};
        // write may take fewer bytes than offered. If 262144 bytes were read and the first write
        // takes 100000, the next one starts at offset 100000 with 162144 left.
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(to, buffer.constData() + done, size_t(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return systemError(QStringLiteral("écriture"));
            done += written;
        }
    }
}

// Nothing at the name, or a regular file.
QString checkRegular(int dir, const QByteArray& name, bool& exists)
{
    struct stat st {};
    // The link itself is examined, not what it points to, so a symbolic link is refused as not
    // regular. Only ENOENT counts as an absent name; another failure, such as denied access, is
    // returned as an error.
    exists = ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists)
        return errno == ENOENT ? QString() : systemError(QString::fromLocal8Bit(name));
    return S_ISREG(st.st_mode) ? QString()
                               : QString::fromLocal8Bit(name) + QStringLiteral(" : ce n'est pas un fichier ordinaire");
}

} // namespace

QString placeFileCopy(const QString& path, const QString& source, FileOwner owner, mode_t mode,
                      const QString& keepPreviousAs)
{
    const QFileInfo info(path);
    const auto fail = [&](const QString& why) { return QStringLiteral("Impossible d'écrire %1 : %2").arg(path, why); };
    const UniqueFd dir(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fail(systemError(QStringLiteral("dossier ") + info.absolutePath()));
    const QByteArray name = QFile::encodeName(info.fileName());
    bool exists = false;
    if (const QString why = checkRegular(dir.get(), name, exists); !why.isEmpty())
        return fail(why);
    const QByteArray backup = QFile::encodeName(keepPreviousAs);
    if (exists && !backup.isEmpty()) {
        bool backupExists = false;
        if (const QString why = checkRegular(dir.get(), backup, backupExists); !why.isEmpty())
            return fail(why);
        // linkat does not overwrite an existing name, so a taken backup name is reported here,
        // before the temporary file is created.
        if (backupExists)
            return fail(keepPreviousAs + QStringLiteral(" existe déjà"));
    }

    const UniqueFd in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (in.get() < 0)
        return fail(systemError(QStringLiteral("ouverture de ") + source));

    QByteArray tmp;
    UniqueFd out;
    // O_EXCL makes the open fail if the name exists, so another file is never reused. Only that
    // case is retried with a new random name, up to attempt 100; other errors end the loop at
    // once. Mode 0600 keeps the content private until the owner and final mode are set.
    for (int attempt = 0; out.get() < 0; ++attempt) {
        tmp = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        tmp.prepend('.');
        out.reset(::openat(dir.get(), tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0 && (errno != EEXIST || attempt == 100))
            return fail(systemError(QStringLiteral("création du fichier temporaire")));
    }
    QString why = copyBytes(in.get(), out.get());
    // The owner is set before the mode because changing the owner can clear set-id bits. fchmod is
    // also not subject to the umask, so the mode asked for is applied exactly.
    if (why.isEmpty() && ::fchown(out.get(), owner.uid, owner.gid) != 0)
        why = systemError(QStringLiteral("propriétaire du fichier"));
    if (why.isEmpty() && ::fchmod(out.get(), mode & 07777) != 0)
        why = systemError(QStringLiteral("droits du fichier"));
    // The data must be on disk before the rename; otherwise a crash could leave the final name on
    // an incomplete file.
    if (why.isEmpty() && ::fsync(out.get()) != 0)
        why = systemError(QStringLiteral("écriture sur le disque"));
    if (why.isEmpty() && !out.close())
        why = systemError(QStringLiteral("fermeture"));
    // The old file gains its second name while still holding the first, so the path is never
    // vacant before the rename takes it over.
    if (why.isEmpty() && exists && !backup.isEmpty() &&
        ::linkat(dir.get(), name.constData(), dir.get(), backup.constData(), 0) != 0)
        why = systemError(QStringLiteral("copie de sauvegarde ") + keepPreviousAs);
    if (why.isEmpty() && ::renameat(dir.get(), tmp.constData(), dir.get(), name.constData()) != 0) {
        why = systemError(QStringLiteral("renommage"));
        // The old file still has its own name here, so the backup link just made is dropped and
        // the folder is as it was.
        if (exists && !backup.isEmpty())
            ::unlinkat(dir.get(), backup.constData(), 0);
    }
    if (!why.isEmpty()) {
        ::unlinkat(dir.get(), tmp.constData(), 0);
        return fail(why);
    }
    ::fsync(dir.get());
    return {};
}

} // namespace zentrova
