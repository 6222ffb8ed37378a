/*
 * Removes single files and folders by absolute path, within the limits of a RemovalBounds. Each
 * public removal goes through withEntry, which checks the path as text, opens the folder holding
 * the entry, reads the entry's type and then runs the caller's action. From there on the entry is
 * named relative to that open folder, so a folder renamed or replaced higher up cannot lead the
 * removal elsewhere. Failures come back as outcomes, with a text for the operator except when the
 * entry is missing.
 */
#include "uninstall/SafeRemoval.h"

#include "system/SystemErrorText.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {

namespace {

// "/opt/app//" becomes "/opt/app"; a lone "/" stays, since it is the root itself.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/home/x" gives "/home"; "/home", whose only slash comes first, gives "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Owns one descriptor and closes it once; -1 means none. It can be moved but not copied, as two
// owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept
    {
        // The old descriptor goes to the temporary on the right, which closes it at the end of the
        // statement.
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

QString errnoText(int error) { return systemErrorText(error); }

// The folder holding the last component of path, opened one level at a
// time from "/" without following a link, and that component's name.
struct Parent {
    Fd fd;
    QByteArray name;
    RemovalResult failure; // outcome Removed: opened
};

Parent openParent(const QString& path)
{
    Parent parent;
    parent.failure.outcome = RemovalOutcome::Removed;
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Needs at least one component, as takeLast may not be called on an empty list; the bounds
    // refuse "/" before this is reached.
    parent.name = QFile::encodeName(parts.takeLast());
    parent.fd = Fd(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString walked;
    for (const QString& part : parts) {
        walked += QLatin1Char('/') + part;
        // O_NOFOLLOW covers only the last component of a path, hence one call per level: for
        // "/opt/app/a.txt", "opt" is opened from "/", then "app" from "opt".
        const int next = ::openat(parent.fd.get(), QFile::encodeName(part).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // Kept at once, because building the texts below may change errno.
            const int error = errno;
            if (error == ENOENT)
                parent.failure = {RemovalOutcome::Missing, {}};
            else if (error == ELOOP || error == ENOTDIR)
                parent.failure = {RemovalOutcome::Refused,
                                  QStringLiteral("%1 n'est pas un dossier (lien symbolique ?)").arg(walked)};
            else
                parent.failure = {RemovalOutcome::Failed, walked + QStringLiteral(" : ") + errnoText(error)};
            return parent;
        }
        parent.fd = Fd(next);
    }
    return parent;
}

RemovalResult unlinkEntry(const Parent& parent, const QString& path, int flags)
{
    // unlinkat does not follow a link in the last place: the link goes, its target stays.
    if (::unlinkat(parent.fd.get(), parent.name.constData(), flags) == 0)
        return {RemovalOutcome::Removed, {}};
    const int error = errno;
    if (error == ENOENT)
        return {RemovalOutcome::Missing, {}};
    // POSIX lets a system report a folder that is not empty with either code.
    if (error == ENOTEMPTY || error == EEXIST)
        return {RemovalOutcome::Kept, QStringLiteral("le dossier %1 n'est pas vide").arg(path)};
    return {RemovalOutcome::Failed, path + QStringLiteral(" : ") + errnoText(error)};
}

template <typename Act> RemovalResult withEntry(const RemovalBounds& bounds, const QString& path, Act act)
{
    // Must come first: the steps after it count on an absolute path with at least one component
    // and no "..".
    const QString refused = bounds.refusal(path);
    if (!refused.isEmpty())
        return {RemovalOutcome::Refused, refused};
    const QString clean = withoutTrailingSlash(path);
    const Parent parent = openParent(clean);
    if (parent.failure.outcome != RemovalOutcome::Removed)
        return parent.failure;
    struct stat st {};
    // A link is described as itself, so a link to a folder does not count as a folder in the
    // actions.
    if (::fstatat(parent.fd.get(), parent.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return {RemovalOutcome::Missing, {}};
        return {RemovalOutcome::Failed, clean + QStringLiteral(" : ") + errnoText(error)};
    }
    return act(parent, clean, st);
}

} // namespace

RemovalBounds::RemovalBounds(QString root, QString homesFolder, QStringList protectedPaths)
    : root_(withoutTrailingSlash(std::move(root))), homesFolder_(withoutTrailingSlash(std::move(homesFolder)))
{
    // Stored without trailing slashes, because refusal() compares whole strings.
    for (const QString& path : protectedPaths)
        protected_ << withoutTrailingSlash(path);
}

QStringList RemovalBounds::systemFolders()
{
    return {"/",
            "/bin",
            "/boot",
            "/dev",
            "/etc",
            "/home",
            "/lib",
            "/lib32",
            "/lib64",
            "/media",
            "/mnt",
            "/opt",
            "/proc",
            "/root",
            "/run",
            "/sbin",
            "/srv",
            "/sys",
            "/tmp",
            "/usr",
            "/usr/bin",
            "/usr/lib",
            "/usr/lib64",
            "/usr/local",
            "/usr/sbin",
            "/usr/share",
            "/var",
            "/var/lib",
            "/var/tmp",
            "/usr/share/applications",
            "/usr/share/polkit-1",
            "/usr/share/polkit-1/actions"};
}

QString RemovalBounds::refusal(const QString& path) const
{
    if (path.isEmpty())
        return QStringLiteral("chemin vide refusé");
    if (!path.startsWith(QLatin1Char('/')))
        return QStringLiteral("chemin relatif refusé : ") + path;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The checks below compare text only; with "..", "/opt/app/../../etc" would pass as lying
    // under "/opt/app".
    if (parts.contains(QStringLiteral(".")) || parts.contains(QStringLiteral("..")))
        return QStringLiteral("chemin refusé : ") + path;
    // Joining the parts again drops doubled and trailing slashes, so "/usr//lib/" is recognised as
    // "/usr/lib".
    const QString clean = QLatin1Char('/') + parts.join(QLatin1Char('/'));
    if (root_.isEmpty())
        return QStringLiteral("la liste de l'installation a été écrite pour une autre racine : ") + clean;
    // The slash added to the root keeps "/opt/app2/x" from passing as part of "/opt/app".
    if (!(root_ == QStringLiteral("/") || clean.startsWith(root_ + QLatin1Char('/'))))
        return QStringLiteral("%1 est hors de %2").arg(clean, root_);
    // These are exact matches: "/usr/share" is refused, while "/usr/share/app" may go. Likewise,
    // with "/home" as the homes folder, "/home/x" is refused but "/home/x/app" is not.
    if (clean == root_ || systemFolders().contains(clean) || protected_.contains(clean) ||
        (!homesFolder_.isEmpty() && parentOf(clean) == homesFolder_))
        return QStringLiteral("dossier du système refusé : ") + clean;
    return {};
}

RemovalResult removeListedFile(const RemovalBounds& bounds, const QString& path)
{
    return withEntry(bounds, path, [](const Parent& parent, const QString& clean, const struct stat& st) {
        // A link passes this test, even one that points to a folder, and is itself removed.
        if (S_ISDIR(st.st_mode))
            return RemovalResult{RemovalOutcome::Refused, clean + QStringLiteral(" est un dossier")};
        return unlinkEntry(parent, clean, 0);
    });
}

RemovalResult removeListedFolder(const RemovalBounds& bounds, const QString& path)
{
    return withEntry(bounds, path, [](const Parent& parent, const QString& clean, const struct stat& st) {
        // AT_REMOVEDIR removes only an empty folder; one with content left is reported as Kept. An
        // entry that is a file or a link by now is unlinked instead.
        return unlinkEntry(parent, clean, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
    });
}

RemovalResult removeCheckedFile(const RemovalBounds& bounds, const QString& path, const FileCheck& check)
{
    return withEntry(bounds, path, [&check](const Parent& parent, const QString& clean, const struct stat&) {
        // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe, and
        // O_NOCTTY keeps a terminal from becoming the controlling one. Unlike the other removals,
        // this one refuses a link.
        const Fd file(::openat(parent.fd.get(), parent.name.constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.get() < 0) {
            const int error = errno;
            if (error == ELOOP)
                return RemovalResult{RemovalOutcome::Refused, clean + QStringLiteral(" est un lien symbolique")};
            return RemovalResult{RemovalOutcome::Failed, clean + QStringLiteral(" : ") + errnoText(error)};
        }
        struct stat st {};
        // Read from the descriptor rather than the name, so that check gets the data and the
        // attributes of the same file.
        if (::fstat(file.get(), &st) != 0)
            return RemovalResult{RemovalOutcome::Failed, clean + QStringLiteral(" : ") + errnoText(errno)};
        // An empty answer accepts the file; otherwise the text is the reason reported. The
        // descriptor is only lent: file closes it.
        const QString refused = check(file.get(), st);
        if (!refused.isEmpty())
            return RemovalResult{RemovalOutcome::Refused, refused};
        // The name must still be the file just checked.
        struct stat now {};
        // Device and inode together identify a file. As the descriptor is still open, the inode
        // cannot have been given to a new file in the meantime.
        if (::fstatat(parent.fd.get(), parent.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_ino != st.st_ino || now.st_dev != st.st_dev)
            return RemovalResult{RemovalOutcome::Refused, clean + QStringLiteral(" a changé pendant la vérification")};
        return unlinkEntry(parent, clean, 0);
    });
}

} // namespace zentrova
