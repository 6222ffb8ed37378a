#include "system/AtomicReplace.h"

#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace zentrova {
namespace {

QString systemError(const QString& step) { return step + QStringLiteral(" : ") + systemErrorText(errno); }

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("c'est un lien symbolique");
    if (S_ISDIR(mode))
        return QStringLiteral("c'est un dossier");
    return QStringLiteral("ce n'est pas un fichier ordinaire");
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// A name no one else uses, beside the final one, hidden from listings.
QByteArray temporaryName(const QString& name)
{
    const QString random = QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0');
    return QFile::encodeName(QStringLiteral(".%1.%2").arg(name, random));
}

// An entry of the folder that must be a regular file when it is there.
// Returns why it may not be replaced; sets exists.
QString checkRegular(int dir, const QByteArray& name, bool& exists)
{
    struct stat st {};
    exists = ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists)
        return errno == ENOENT ? QString() : systemError(QStringLiteral("lecture de ses attributs"));
    return S_ISREG(st.st_mode) ? QString() : kindOf(st.st_mode);
}

QString writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemError(QStringLiteral("écriture"));
        }
        data += written;
        size -= written;
    }
    return {};
}

QString copyFrom(int fd, const QString& source)
{
    const UniqueFd in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return systemError(QStringLiteral("ouverture de ") + source);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return systemError(QStringLiteral("lecture de ") + source);
    if (!S_ISREG(st.st_mode))
        return source + QStringLiteral(" : ") + kindOf(st.st_mode);
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    while (true) {
        const ssize_t got = ::read(in.get(), buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemError(QStringLiteral("lecture de ") + source);
        if (got == 0)
            return {};
        if (const QString why = writeAll(fd, buffer.constData(), got); !why.isEmpty())
            return why;
    }
}

// The new version under a temporary name, made whole on disk with its mode.
// Sets tmp to the name once the file is made, so the caller can remove it.
QString writeTemporary(int dir, const QString& fileName, QByteArray& tmp, const ReplaceOptions& options,
                       const std::function<QString(int)>& fill)
{
    UniqueFd out;
    for (int attempt = 0; out.get() < 0; ++attempt) {
        const QByteArray candidate = temporaryName(fileName);
        out.reset(::openat(dir, candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() >= 0)
            tmp = candidate;
        else if (errno != EEXIST || attempt == 100)
            return systemError(QStringLiteral("création du fichier temporaire"));
    }
    if (const QString why = fill(out.get()); !why.isEmpty())
        return why;
    if (options.owner && ::fchown(out.get(), options.owner->uid, options.owner->gid) != 0)
        return systemError(QStringLiteral("propriétaire du fichier"));
    // After the owner: changing it clears the set-id bits.
    if (::fchmod(out.get(), options.mode & 07777) != 0)
        return systemError(QStringLiteral("droits du fichier"));
    if (::fsync(out.get()) != 0)
        return systemError(QStringLiteral("écriture sur le disque"));
    if (!out.close())
        return systemError(QStringLiteral("fermeture"));
    return {};
}

// The current file becomes the previous version: a second name for it is
// made first and renamed over the old previous version, so the file keeps
// its name throughout and the old previous version stays until the new one
// takes its place.
QString keepPrevious(int dir, const QByteArray& name, const QString& backup)
{
    const QByteArray backupName = QFile::encodeName(backup);
    QByteArray link;
    for (int attempt = 0;; ++attempt) {
        link = temporaryName(backup);
        if (::linkat(dir, name.constData(), dir, link.constData(), 0) == 0)
            break;
        if (errno != EEXIST || attempt == 100)
            return systemError(QStringLiteral("lien vers la version précédente"));
    }
    const bool renamed = ::renameat(dir, link.constData(), dir, backupName.constData()) == 0;
    const QString why = renamed ? QString() : systemError(QStringLiteral("renommage en ") + backup);
    // Renaming a name over another name of the same file does nothing.
    ::unlinkat(dir, link.constData(), 0);
    return why;
}

QString replaceFile(const QString& path, const ReplaceOptions& options, const std::function<QString(int)>& fill)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const auto fail = [&](const QString& why) {
        return QStringLiteral("Impossible de remplacer %1 : %2").arg(path, why);
    };
    if (!isPlainName(fileName))
        return fail(QStringLiteral("ce n'est pas un nom de fichier"));
    const QString& backup = options.keepPreviousAs;
    if (!backup.isEmpty() && (!isPlainName(backup) || backup == fileName))
        return fail(QStringLiteral("nom de la version précédente incorrect : ") + backup);

    const UniqueFd dir(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fail(systemError(QStringLiteral("dossier ") + info.absolutePath()));
    const QByteArray name = QFile::encodeName(fileName);
    bool exists = false;
    if (const QString why = checkRegular(dir.get(), name, exists); !why.isEmpty())
        return fail(why);
    if (!backup.isEmpty()) {
        bool backupExists = false;
        if (const QString why = checkRegular(dir.get(), QFile::encodeName(backup), backupExists); !why.isEmpty())
            return fail(backup + QStringLiteral(" : ") + why);
        if (backupExists && exists && options.earlierPreviousStays)
            return fail(backup + QStringLiteral(" existe déjà"));
    }

    QByteArray tmp;
    QString why = writeTemporary(dir.get(), fileName, tmp, options, fill);
    if (why.isEmpty() && exists && !backup.isEmpty())
        why = keepPrevious(dir.get(), name, backup);
    if (why.isEmpty() && ::renameat(dir.get(), tmp.constData(), dir.get(), name.constData()) != 0)
        why = systemError(QStringLiteral("renommage"));
    if (!why.isEmpty()) {
        if (!tmp.isEmpty())
            ::unlinkat(dir.get(), tmp.constData(), 0);
        return fail(why);
    }
    // The rename itself reaches the disk with the folder.
    ::fsync(dir.get());
    return {};
}

} // namespace

QString replaceFileWithBytes(const QString& path, const QByteArray& bytes, const ReplaceOptions& options)
{
    return replaceFile(path, options, [&](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

QString replaceFileWithCopy(const QString& path, const QString& source, const ReplaceOptions& options)
{
    return replaceFile(path, options, [&](int fd) { return copyFrom(fd, source); });
}

} // namespace zentrova
