/*
 * Makes folders and writes, removes and reads files below a base folder, working from directory
 * descriptors rather than full paths. Each operation splits its relative path with componentsOf,
 * then openFolder walks down from the base one level at a time and reports a descriptor, a missing
 * level or a Problem. The file operations then act on the last name relative to that descriptor,
 * so a folder renamed meanwhile cannot send them elsewhere. Failures come back as text built by
 * describe.
 */
#include "system/UserFiles.h"

#include "platform/PlatformFolders.h"
#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {

namespace {

// Empty for a path the operations refuse.
QStringList componentsOf(const QString& relativePath)
{
    // A zero character is refused because the system calls take C strings and would stop at it,
    // acting on a shorter name than the one given.
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/')) || relativePath.contains(QChar(0)))
        return {};
    QStringList parts;
    // Empty and "." components are dropped, so "a//./b/" gives a, b. A path made of these alone,
    // such as "./", leaves an empty list and is refused too.
    for (const QString& part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts;
}

QString refusedPath(const QString& base, const QString& relativePath)
{
    return QStringLiteral("Chemin refusé : « %1 » (un chemin sous %2, sans « .. », est attendu)")
        .arg(relativePath, base);
}

struct Problem {
    QString where;
    QString reason;
};

Problem problemAt(const QString& where, int error) { return {where, systemErrorText(error)}; }

QString describe(const QString& lead, const QString& target, const Problem& p)
{
    // With target /home/u/a/b, a fault at that very path names it once; a fault at /home/u/a gives
    // the target, then /home/u/a, then the reason.
    if (p.where == target)
        return QStringLiteral("%1 %2 : %3").arg(lead, target, p.reason);
    return QStringLiteral("%1 %2 : %3 : %4").arg(lead, target, p.where, p.reason);
}

bool ownedByOwnerOrRoot(const struct stat& st, FileOwner owner) { return st.st_uid == owner.uid || st.st_uid == 0; }

// Why a name that could not be opened as a folder without following links
// could not be: the exact reason for a link, else the error.
Problem notAFolder(int dir, const QByteArray& name, const QString& where, int error)
{
    struct stat st {};
    // Opening a link with O_DIRECTORY and O_NOFOLLOW can fail with ENOTDIR, which would read as if
    // a plain file stood there. Looking at the name itself tells the two apart.
    if ((error == ELOOP || error == ENOTDIR) && ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return problemAt(where, S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR);
    return problemAt(where, error);
}

// Callers must look at problem, then missing, before using fd: when a level below the base fails,
// fd and path stay at the folder above it.
struct Folder {
    UniqueFd fd;
    QString path;
    bool missing = false; // a level is missing and was not to be made
    std::optional<Problem> problem;
};

// Opens base, then each folder below it without following a link, making
// the missing ones (given to the owner) when mode is set.
Folder openFolder(const QString& base, const QStringList& folders, FileOwner owner, std::optional<mode_t> mode)
{
    Folder f;
    f.path = base;
    f.fd.reset(::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!f.fd.valid()) {
        f.problem = problemAt(base, errno);
        return f;
    }
    for (const QString& folder : folders) {
        const QByteArray name = QFile::encodeName(folder);
        const QString path = joinPath(f.path, folder);
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        UniqueFd next(::openat(f.fd.get(), name.constData(), flags));
        // Stays false when mkdirat finds that another process has just made the folder: that one
        // then goes through the ownership check like any existing folder.
        bool made = false;
        if (!next.valid() && errno == ENOENT) {
            if (!mode) {
                f.missing = true;
                return f;
            }
            // Made private first, then given away: no one else sees it before
            // it has its owner and mode.
            if (::mkdirat(f.fd.get(), name.constData(), 0700) == 0)
                made = true;
            else if (errno != EEXIST) {
                f.problem = problemAt(path, errno);
                return f;
            }
            next.reset(::openat(f.fd.get(), name.constData(), flags));
        }
        if (!next.valid()) {
            f.problem = notAFolder(f.fd.get(), name, path, errno);
            return f;
        }
        if (made) {
            // mkdirat is subject to the umask, fchmod is not, so the mode ends up exact. mode
            // holds a value here, since made is set only past the check above.
            if (::fchown(next.get(), owner.uid, owner.gid) != 0 || ::fchmod(next.get(), *mode) != 0) {
                f.problem = problemAt(path, errno);
                return f;
            }
        } else {
            struct stat st {};
            if (::fstat(next.get(), &st) != 0) {
                f.problem = problemAt(path, errno);
                return f;
            }
            if (!ownedByOwnerOrRoot(st, owner)) {
                f.problem = Problem{path, QStringLiteral("appartient à un autre utilisateur")};
                return f;
            }
        }
        f.fd = std::move(next);
        f.path = path;
    }
    return f;
}

// write may take fewer bytes than asked or be interrupted by a signal: p and left move by what was
// taken, and EINTR repeats the call. On false, errno is still that of the failed write, which
// writeFile reports.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

UserFiles::UserFiles(QString base, FileOwner owner) : base_(std::move(base)), owner_(owner) {}

QString UserFiles::absolutePath(const QString& relativePath) const
{
    const QStringList parts = componentsOf(relativePath);
    return parts.isEmpty() ? QString() : joinPath(base_, parts.join(QLatin1Char('/')));
}

UserFileResult UserFiles::makeFolder(const QString& relativePath, mode_t mode) const
{
    const QStringList parts = componentsOf(relativePath);
    if (parts.isEmpty())
        return {false, refusedPath(base_, relativePath)};
    const Folder f = openFolder(base_, parts, owner_, mode);
    if (f.problem)
        return {false,
                describe(QStringLiteral("Impossible de créer le dossier"), absolutePath(relativePath), *f.problem)};
    return {true, {}};
}

UserFileResult UserFiles::writeFile(const QString& relativePath, const QByteArray& bytes, mode_t mode) const
{
    QStringList parts = componentsOf(relativePath);
    if (parts.isEmpty())
        return {false, refusedPath(base_, relativePath)};
    const QString target = absolutePath(relativePath);
    // The last component is the file; what stays in parts are its folders, possibly none, and then
    // the file sits in the base itself.
    const QByteArray name = QFile::encodeName(parts.takeLast());
    const auto failed = [&](const Problem& p) {
        return UserFileResult{false, describe(QStringLiteral("Impossible d'écrire le fichier"), target, p)};
    };

    const Folder folder = openFolder(base_, parts, owner_, mode_t(0755));
    if (folder.problem)
        return failed(*folder.problem);
    const int dir = folder.fd.get();

    struct stat st {};
    // renameat would replace a pipe, a socket or a device without complaint, so the kind is
    // checked first. ENOENT is the ordinary case of a new file.
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            return failed(problemAt(target, EISDIR));
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return failed({target, QStringLiteral("n'est pas un fichier ordinaire")});
    } else if (errno != ENOENT) {
        return failed(problemAt(target, errno));
    }

    QByteArray tempName;
    UniqueFd file;
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        // The mask keeps 48 random bits, at most 12 hexadecimal digits. O_EXCL refuses a name
        // already taken, even by a link, and only that case (EEXIST) draws another name.
        tempName = ".zentrova-" + QByteArray::number(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 16) +
                   ".tmp";
        file.reset(::openat(dir, tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno != EEXIST)
            break;
    }
    if (!file.valid())
        return failed(problemAt(folder.path, errno));

    std::optional<Problem> problem;
    // The chain stops at the first failure, so errno belongs to that step. The file stays 0600
    // until it has its owner; fchmod comes after fchown because a change of owner can clear the
    // set-user-ID and set-group-ID bits. Closing before the rename lets a late write error leave
    // the old file in place.
    if (::fchown(file.get(), owner_.uid, owner_.gid) != 0 || ::fchmod(file.get(), mode) != 0 ||
        !writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.close())
        problem = problemAt(target, errno);
    else if (::renameat(dir, tempName.constData(), dir, name.constData()) != 0)
        problem = problemAt(target, errno);
    if (problem) {
        ::unlinkat(dir, tempName.constData(), 0);
        return failed(*problem);
    }
    // The new name itself must reach the disk before anyone relies on it.
    ::fsync(dir);
    return {true, {}};
}

UserFileResult UserFiles::removeFile(const QString& relativePath) const
{
    QStringList parts = componentsOf(relativePath);
    if (parts.isEmpty())
        return {false, refusedPath(base_, relativePath)};
    const QString target = absolutePath(relativePath);
    const QByteArray name = QFile::encodeName(parts.takeLast());
    const auto failed = [&](const Problem& p) {
        return UserFileResult{false, describe(QStringLiteral("Impossible de supprimer le fichier"), target, p)};
    };

    // Without a mode openFolder makes nothing, so a removal creates no folders on its way; a
    // missing one means the file is already gone.
    const Folder folder = openFolder(base_, parts, owner_, std::nullopt);
    if (folder.problem)
        return failed(*folder.problem);
    if (folder.missing)
        return {true, {}};
    struct stat st {};
    if (::fstatat(folder.fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? UserFileResult{true, {}} : failed(problemAt(target, errno));
    if (S_ISDIR(st.st_mode))
        return failed(problemAt(target, EISDIR));
    if (::unlinkat(folder.fd.get(), name.constData(), 0) != 0 && errno != ENOENT)
        return failed(problemAt(target, errno));
    return {true, {}};
}

UserFileRead UserFiles::readFile(const QString& relativePath, qint64 maxBytes) const
{
    UserFileRead r;
    QStringList parts = componentsOf(relativePath);
    if (parts.isEmpty()) {
        r.error = refusedPath(base_, relativePath);
        return r;
    }
    const QString target = absolutePath(relativePath);
    const QByteArray name = QFile::encodeName(parts.takeLast());
    const auto failed = [&](const Problem& p) {
        r.ok = false;
        r.bytes.clear();
        r.error = describe(QStringLiteral("Impossible de lire le fichier"), target, p);
        return r;
    };

    const Folder folder = openFolder(base_, parts, owner_, std::nullopt);
    if (folder.problem)
        return failed(*folder.problem);
    // Set before the look for the file: a missing folder or file returns ok with found false and
    // no bytes.
    r.ok = true;
    if (folder.missing)
        return r;

    // Looked at before it is opened, so that opening it cannot wait on a
    // pipe or act on a device.
    struct stat seen {};
    if (::fstatat(folder.fd.get(), name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? r : failed(problemAt(target, errno));
    if (S_ISLNK(seen.st_mode))
        return failed(problemAt(target, ELOOP));
    if (!S_ISREG(seen.st_mode))
        return failed({target, QStringLiteral("n'est pas un fichier ordinaire")});
    // The name may lead elsewhere since the look above: O_NONBLOCK keeps the open from waiting on
    // a pipe put there, O_NOCTTY from taking a terminal as the controlling one.
    UniqueFd file(
        ::openat(folder.fd.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0)
        return failed(problemAt(target, errno));
    // Device and inode together identify a file; a mismatch means the name now leads to another
    // one than the one inspected.
    if (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino || !S_ISREG(st.st_mode))
        return failed({target, QStringLiteral("a été remplacé pendant la lecture")});
    if (!ownedByOwnerOrRoot(st, owner_))
        return failed({target, QStringLiteral("appartient à un autre utilisateur")});
    // Checked before the buffer is sized, so a huge file costs no memory. With maxBytes 100, a
    // file of 100 bytes passes and one of 101 is refused.
    if (st.st_size > maxBytes)
        return failed({target, QStringLiteral("trop volumineux (plus de %1 octets)").arg(maxBytes)});

    r.bytes.resize(qsizetype(st.st_size));
    qint64 got = 0;
    // Reads up to the size fstat gave: bytes added since are left out, and an early end of file
    // leaves got short of it.
    while (got < r.bytes.size()) {
        const ssize_t n = ::read(file.get(), r.bytes.data() + got, size_t(r.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(problemAt(target, errno));
        if (n == 0)
            break;
        got += n;
    }
    r.bytes.truncate(qsizetype(got)); // a file that shrank meanwhile
    r.found = true;
    return r;
}

} // namespace zentrova
