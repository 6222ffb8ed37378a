/*
 * Settles where the database file goes and who owns it, makes its folder, and puts a prepared copy
 * of the media's file there. A DatabaseTarget carries folder, owner and mode through these steps:
 * the target functions fill it, makeDatabaseFolder derives the folder's access from its mode, and
 * copyDatabase hands owner and mode to the replacing call. The work is done on a temporary copy,
 * so the destination is replaced only after Prepare_Base has returned. copyDatabase neither makes
 * the folder nor asks about overwriting: makeDatabaseFolder and databaseToCopy are separate calls
 * that belong before it.
 */
#include "install/DatabaseCopy.h"

#include "install/PrepareBase.h"
#include "platform/MessageService.h"
#include "platform/PlatformFolders.h"
#include "system/AtomicReplace.h"
#include "system/SystemErrorText.h"
#include "system/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zentrova {

namespace {
QString fileName() { return QString::fromLatin1(kDatabaseFileName); }
} // namespace

QString DatabaseTarget::filePath() const { return joinPath(folder, fileName()); }

DatabaseTarget oneWorkstationTarget(const QString& folder, const InvokingUser& user)
{
    return {folder, user.owner(), 0600};
}

DatabaseTarget serverTarget(const QString& folder, FileOwner server) { return {folder, server, 0660}; }

QString defaultServerDatabaseFolder(const SystemPaths& paths)
{
    return paths.map(QStringLiteral("/var/lib/firebird/3.0/data/zentrova"));
}

std::optional<FileOwner> firebirdAccount()
{
    // getpwnam returns a pointer to storage that a later lookup may overwrite, so the two ids are
    // copied out at once. A failed lookup and an absent account look the same here: both give
    // nullopt.
    const passwd* account = ::getpwnam("firebird");
    if (!account)
        return std::nullopt;
    return FileOwner{account->pw_uid, account->pw_gid};
}

// Only levels that were missing get the owner and mode; folders already there are left as they
// are. A target mode of 0660 has group bits (0660 & 0070 is 0060), so its folders get 0770, while
// 0600 gives 0700.
QString makeDatabaseFolder(const DatabaseTarget& target)
{
    const QString folder = QDir::cleanPath(QDir(target.folder).absolutePath());
    QStringList missing;
    // Walks up until a level exists, which ends at the root at the latest because the path is
    // absolute. Prepending puts parents first, as mkdir needs: with only /srv present, /srv/a/b
    // gives /srv/a, then /srv/a/b.
    for (QString level = folder; !QFileInfo::exists(level); level = QFileInfo(level).path())
        missing.prepend(level);
    // The server's group reaches its databases; a user's folder is theirs.
    const mode_t mode = (target.mode & 0070) ? 0770 : 0700;
    for (const QString& level : missing) {
        const QByteArray encoded = QFile::encodeName(level);
        if (::mkdir(encoded.constData(), mode) != 0) {
            // Made by someone else meanwhile: theirs, and never changed
            // through a link that may stand there.
            if (errno == EEXIST)
                continue;
            return level + QStringLiteral(" : ") + systemErrorText(errno);
        }
        // The umask would take the group's access away from the server. The
        // folder is opened without following a link before it is changed.
        const UniqueFd made(::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made.valid() || ::fchown(made.get(), target.owner.uid, target.owner.gid) != 0 ||
            ::fchmod(made.get(), mode) != 0)
            return level + QStringLiteral(" : ") + systemErrorText(errno);
    }
    // Levels skipped on EEXIST are judged here too: a folder, or a link to one, is accepted, while
    // a plain file or a dangling link gives the error.
    return QFileInfo(folder).isDir() ? QString() : folder + QStringLiteral(" : ce n'est pas un dossier");
}

bool databaseToCopy(const QString& folder)
{
    if (!QFileInfo::exists(joinPath(folder, fileName())))
        return true;
    return messages().question(QStringLiteral("La base de données existe déjà. Ecraser le fichier ?"));
}

QString databaseBackupName(const QDateTime& when)
{
    // The time goes down to the second, so two calls within the same second give the same name.
    return fileName() + QLatin1Char('.') + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".bak");
}

bool copyDatabase(const DatabaseCopyRequest& request, const LogLine& log)
{
    const QString source = joinPath(request.mediaBaseFolder, fileName());
    const QString destination = request.target.filePath();
    log(QStringLiteral("Copie de ") + source + QStringLiteral("\r vers ") + destination);
    const auto failed = [](const QString& why) {
        messages().error(QStringLiteral("Erreur dans SH_Copy_File\r") + why);
        return false;
    };

    // The installer's own copy, in a folder only root reaches, is what gets
    // prepared: nobody can swap it while the administrator works on it.
    QTemporaryDir work;
    // The temporary folder is deleted with the working copy in it when work goes out of scope,
    // whichever return is taken.
    if (!work.isValid())
        return failed(work.errorString());
    const QString working = joinPath(work.path(), fileName());
    if (!QFile::copy(source, working))
        return failed(QStringLiteral("Impossible de copier ") + source);
    // QFile::copy carries the source's permissions over, and a file from read-only media may not
    // be writable. The copy must be writable for its preparation.
    QFile::setPermissions(working, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    log(QStringLiteral("Préparation de la base de données ") + destination);
    Prepare_Base(working, request.sysdbaPassword, request.lookupUser, log, destination);
    log(QStringLiteral("Préparation terminée"));

    // Stays empty when nothing stands at the destination; the log line about the kept database
    // depends on that too.
    QString backup;
    if (QFileInfo::exists(destination))
        backup = databaseBackupName(request.now);
    ReplaceOptions placing;
    placing.mode = request.target.mode;
    placing.owner = request.target.owner;
    placing.keepPreviousAs = backup;
    placing.earlierPreviousStays = true;
    const QString why = replaceFileWithCopy(destination, working, placing);
    if (!why.isEmpty())
        return failed(why);
    if (!backup.isEmpty())
        log(QStringLiteral("Ancienne base de données conservée sous ") + joinPath(request.target.folder, backup));
    return true;
}

} // namespace zentrova
