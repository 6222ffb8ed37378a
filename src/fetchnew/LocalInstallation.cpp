/*
 * Finds the installation folder through the system store and decides whether an update may be
 * written there. Verif_Dossier_Local gets the path from Lecture_Reg, then judges the folder itself
 * before it touches the media folder inside. The elevated flag governs both steps: which part of
 * the store is read and whether ownership and mode are checked.
 */
#include "fetchnew/LocalInstallation.h"

#include "fetchnew/SettingsFile.h"
#include "platform/MessageService.h"
#include "platform/PlatformFolders.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

// Follows links and leaves st filled in, so the caller can judge the owner and mode of the same
// folder.
bool isDirectory(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// No one but root can put a link or a file of their own into it.
bool onlyRootWrites(const struct stat& st)
{
    // Group write is accepted only for group 0: root:root with mode 0775 passes, while another
    // group with 0775, or mode 0757, does not.
    return st.st_uid == 0 && !(st.st_mode & S_IWOTH) && (!(st.st_mode & S_IWGRP) || st.st_gid == 0);
}

} // namespace

bool runningElevated() { return ::geteuid() == 0; }

QString Lecture_Reg(const SystemStore& store, const QString& key, const QString& name, bool emptyAllowed, bool elevated)
{
    std::optional<QString> value;
    if (!elevated)
        value = store.read(StoreScope::User, key, name);
    // An empty user value counts as missing. When elevated, value is still unset here, so the
    // machine's is read.
    if (!value || value->isEmpty())
        value = store.read(StoreScope::Machine, key, name);
    const QString text = value.value_or(QString());
    return text.isEmpty() && !emptyAllowed ? QString::fromLatin1(kIniPlaceholder) : text;
}

LocalFolderCheck Verif_Dossier_Local(const FetchnewSettings& settings, const SystemStore& store, bool elevated)
{
    LocalFolderCheck check;
    // Empty is allowed here so that a missing value is not replaced by the placeholder and taken
    // for a folder name.
    check.folder = Lecture_Reg(store, settings.keyReg, QStringLiteral("installdir"), true, elevated);
    if (check.folder.isEmpty()) {
        messages().warning(QStringLiteral("Valeur installdir de la clé ") + settings.keyReg +
                           QStringLiteral(" introuvable dans le registre "));
        return check;
    }
    struct stat st {};
    if (!isDirectory(check.folder, st)) {
        messages().warning(QStringLiteral("Le dossier ") + check.folder + QStringLiteral(" est introuvable"));
        return check;
    }
    if (elevated && !onlyRootWrites(st)) {
        messages().warning(QStringLiteral("Le dossier ") + check.folder +
                           QStringLiteral(" peut être modifié par un autre utilisateur que l'administrateur :"
                                          " la mise à jour n'y sera pas faite"));
        return check;
    }
    if (settings.hlpServerName.isEmpty()) {
        check.ok = true;
        return check;
    }
    // The result of mkdir is not looked at, since it also fails when the folder already exists;
    // the lstat below decides.
    const QString media = joinPath(check.folder, QStringLiteral("media"));
    ::mkdir(QFile::encodeName(media).constData(), 0755);
    // A link there would send the help file elsewhere.
    struct stat mediaStat {};
    check.ok = ::lstat(QFile::encodeName(media).constData(), &mediaStat) == 0 && S_ISDIR(mediaStat.st_mode) &&
               (!elevated || onlyRootWrites(mediaStat));
    return check;
}

} // namespace zentrova
