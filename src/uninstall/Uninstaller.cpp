/*
 * Removes what detection found and the installer's manifest lists, one component at a time,
 * logging as it goes. Traitement drives the run in a fixed order: program files, the Firebird
 * package, the database, menu entries, store values and keys, the manifest file and last the
 * recorded folders. Paths come from found_, and files and folders are removed within the limits
 * that bounds() builds, except the settings file, which goes through the user's own file access. A
 * step that fails makes the result false but does not stop the run. askToQuit then saves the log
 * when the user agrees to leave.
 */
#include "uninstall/Uninstaller.h"

#include "install/InstallManifest.h"
#include "platform/MessageService.h"
#include "platform/PlatformFolders.h"
#include "system/SystemStore.h"

#include <QFileInfo>

#include <algorithm>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {

namespace {

const QString kFile = QStringLiteral("file");
const QString kFolder = QStringLiteral("folder");
const QString kMenu = QStringLiteral("menu");

// The header page of a database: its type, its page size and the on-disk
// structure's version, which Firebird marks with its own flag.
constexpr int kHeaderBytes = 20;
constexpr unsigned char kHeaderPageType = 1;
constexpr quint16 kFirebirdOdsFlag = 0x8000;

// The low byte comes first: bytes 00 20 give 0x2000, which is 8192. The caller must make sure that
// at + 1 is inside the array.
quint16 littleEndian16(const QByteArray& bytes, int at)
{
    return quint16(quint8(bytes[at])) | quint16(quint16(quint8(bytes[at + 1])) << 8);
}

// Empty when the machine has no "firebird" account; Supprime_Base then accepts only a file owned
// by the user.
std::optional<uid_t> firebirdAccount()
{
    if (const passwd* account = ::getpwnam("firebird"))
        return account->pw_uid;
    return std::nullopt;
}

} // namespace

// Tells a Firebird database by its first 20 bytes; anything shorter is not one. The answer works
// both ways: Supprime_Logiciel keeps a file that passes, while Supprime_Base removes only one that
// does.
bool hasFirebirdHeader(const QByteArray& firstBytes)
{
    if (firstBytes.size() < kHeaderBytes || quint8(firstBytes[0]) != kHeaderPageType)
        return false;
    const quint16 pageSize = littleEndian16(firstBytes, 16);
    const quint16 ods = littleEndian16(firstBytes, 18);
    // A power of two has a single bit set, so 8192 & 8191 is 0, while 5000 & 4999 is not. Sizes
    // under 1024 are refused before that test.
    const bool powerOfTwo = pageSize >= 1024 && (pageSize & (pageSize - 1)) == 0;
    return powerOfTwo && (ods & kFirebirdOdsFlag) != 0;
}

Uninstaller::Uninstaller(UninstallEnvironment env, UninstallFindings found)
    : env_(std::move(env)), found_(std::move(found))
{
}

void Uninstaller::pause(int milliseconds)
{
    if (env_.sleep)
        env_.sleep(milliseconds);
}

RemovalBounds Uninstaller::bounds() const
{
    // The installation's root as the manifest recorded it must be the root
    // this run works under; anything else is another machine's list.
    const QString ours = env_.paths.isRedirected() ? env_.paths.root() : QStringLiteral("/");
    // With a manifest written under "/srv/t" and a run on "/", the root passed on is empty. A
    // manifest without a root line falls back to this run's own root.
    const QString root = found_.manifestRoot.isEmpty() || found_.manifestRoot == ours ? ours : QString();
    // The system's own folders are refused as the machine names them;
    // under a scratch root the installer may have made their stand-ins,
    // which go like any folder it made: only when empty.
    const QStringList kept = {env_.user.home(), env_.layout.firebirdFolder, debianFirebirdFolder()};
    return RemovalBounds(root, env_.paths.map(QStringLiteral("/home")), kept);
}

// value() gives an empty string for a missing field, so a short entry is never read past its end.
QStringList Uninstaller::listed(const QString& kind) const
{
    QStringList paths;
    for (const QStringList& entry : found_.manifest)
        if (entry.value(0) == kind)
            paths << entry.value(1);
    return paths;
}

// Supprime_Logiciel passes over these files; Supprime_Cles_Registre takes them up once the
// recorded values and keys have been dealt with.
bool Uninstaller::isStoreFile(const QString& path) const
{
    const SystemStore store(env_.paths, env_.user);
    return path == store.filePath(StoreScope::Machine) || path == store.filePath(StoreScope::User);
}

// Empty when no settings file named a usable database, because detection sets paramFileInHome only
// together with DB_Chemin.
QString Uninstaller::settingsFilePath() const
{
    return found_.paramFileInHome.isEmpty() ? QString() : joinPath(env_.user.home(), found_.paramFileInHome);
}

// A missing file counts as success, since the aim is that it be gone. A file still in place gives
// false.
bool Uninstaller::Supprime_Fichier(const QString& path)
{
    const RemovalResult result = removeListedFile(bounds(), path);
    switch (result.outcome) {
    case RemovalOutcome::Removed:
        log_.add(QStringLiteral("Le fichier ") + path + QStringLiteral(" a été supprimé"));
        return true;
    case RemovalOutcome::Missing:
        log_.add(QStringLiteral("Le fichier ") + path + QStringLiteral(" n'existe pas"));
        return true;
    case RemovalOutcome::Kept:
    case RemovalOutcome::Refused:
        log_.add(QStringLiteral("Le fichier ") + path + QStringLiteral(" est conservé : ") + result.reason);
        return false;
    case RemovalOutcome::Failed: break;
    }
    log_.add(QStringLiteral("Erreur lors de la suppression du fichier ") + path + QStringLiteral(" : ") +
             result.reason);
    return false;
}

// Unlike for a file, Kept is a success here: a folder that still holds something, such as a user's
// own files, is meant to stay.
bool Uninstaller::removeFolder(const QString& path)
{
    const RemovalResult result = removeListedFolder(bounds(), path);
    switch (result.outcome) {
    case RemovalOutcome::Removed:
        log_.add(QStringLiteral("Le dossier ") + path + QStringLiteral(" a été supprimé"));
        return true;
    case RemovalOutcome::Missing:
        log_.add(QStringLiteral("Le dossier ") + path + QStringLiteral(" n'existe pas"));
        return true;
    case RemovalOutcome::Kept:
        log_.add(QStringLiteral("Le dossier ") + path + QStringLiteral(" n'est pas vide : il est conservé"));
        return true;
    case RemovalOutcome::Refused:
        log_.add(QStringLiteral("Le dossier ") + path + QStringLiteral(" est conservé : ") + result.reason);
        return false;
    case RemovalOutcome::Failed: break;
    }
    log_.add(QStringLiteral("DeleteFilesInDir : ne peut pas supprimer le dossier ") + path + QStringLiteral(" : ") +
             result.reason);
    return false;
}

bool Uninstaller::Supprime_Logiciel()
{
    // The installer's own list, not a folder's content: what a user put
    // beside our files stays, and so does their folder.
    const QString settings = settingsFilePath();
    const QString manifest = InstallManifest::path(env_.paths);
    bool ok = true;
    for (const QString& path : listed(kFile)) {
        // Each of these has its own step: the manifest and the store files are handled later in
        // Traitement, the settings file and the database in Supprime_Base, if that was asked for.
        if (path == manifest || path == settings || path == found_.DB_Chemin || isStoreFile(path))
            continue;
        // A database is the database step's business, whatever it is named.
        QFile file(path);
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && file.open(QIODevice::ReadOnly) &&
            hasFirebirdHeader(file.read(kHeaderBytes))) {
            log_.add(QStringLiteral("La base de données ") + path + QStringLiteral(" est conservée"));
            continue;
        }
        // The removal stands on the left of && so that it runs even after an earlier failure; with
        // ok first, one failure would skip the remaining files.
        ok = Supprime_Fichier(path) && ok;
    }
    return ok;
}

bool Uninstaller::Desinstalle_FireBird()
{
    if (!env_.packages) {
        log_.add(QStringLiteral("Le gestionnaire de paquets n'est pas disponible"));
        return false;
    }
    log_.add(QStringLiteral("Suppression du paquet ") + env_.layout.serverPackage +
             QStringLiteral(" (sa configuration et ses bases de données restent en place)"));
    const PackageChange change = UninstallFirebird(
        *env_.packages, [this](const QString& line) { log_.add(line); }, env_.layout);
    if (!change.succeeded)
        log_.add(QStringLiteral("La suppression de Firebird a échoué : ") + change.failure);
    return change.succeeded;
}

bool Uninstaller::Supprime_Base()
{
    log_.add(QStringLiteral("Désinstallation de la base de données en cours ..."));
    const QString path = found_.DB_Chemin;
    const std::optional<uid_t> firebird = firebirdAccount();
    const uid_t user = env_.user.uid();
    // Type, owner and header are checked on the opened file, not through a second lookup of its
    // path: it must be a regular file, owned by the user or the firebird account, that starts with
    // a Firebird header.
    const RemovalResult result =
        removeCheckedFile(bounds(), path, [&path, firebird, user](int fd, const struct stat& st) -> QString {
            if (!S_ISREG(st.st_mode))
                return path + QStringLiteral(" n'est pas un fichier ordinaire");
            if (st.st_uid != user && (!firebird || st.st_uid != *firebird))
                return path + QStringLiteral(" n'appartient ni à l'utilisateur ni au serveur Firebird");
            QByteArray header(kHeaderBytes, '\0');
            // A short read or a read error gives a count other than kHeaderBytes and is refused as
            // well, before the header is looked at.
            if (::read(fd, header.data(), kHeaderBytes) != kHeaderBytes || !hasFirebirdHeader(header))
                return path + QStringLiteral(" n'est pas une base de données Firebird");
            return {};
        });
    switch (result.outcome) {
    case RemovalOutcome::Removed:
        log_.add(QStringLiteral("Le fichier ") + path + QStringLiteral(" a été supprimé"));
        break;
    case RemovalOutcome::Missing:
        log_.add(QStringLiteral("Le fichier ") + path + QStringLiteral(" n'existe pas"));
        break;
    case RemovalOutcome::Kept:
    case RemovalOutcome::Refused:
        log_.add(QStringLiteral("La base de données est conservée : ") + result.reason);
        return false;
    case RemovalOutcome::Failed:
        log_.add(QStringLiteral("Erreur lors de la suppression du fichier ") + path + QStringLiteral(" : ") +
                 result.reason);
        return false;
    }
    // Reached only when the database was removed or already missing. If it stayed, the settings
    // file stays too, as it still names it.
    const QString settings = settingsFilePath();
    if (!settings.isEmpty()) {
        const UserFileResult removed = env_.user.files().removeFile(found_.paramFileInHome);
        log_.add(removed.ok ? QStringLiteral("Le fichier ") + settings + QStringLiteral(" a été supprimé")
                            : QStringLiteral("Erreur lors de la suppression du fichier ") + settings +
                                  QStringLiteral(" : ") + removed.error);
    }
    return true;
}

bool Uninstaller::Supprime_Raccourcis()
{
    log_.add(QStringLiteral("Suppression des raccourcis ") + QString::fromUtf8("Zentrova 2.0"));
    bool ok = true;
    for (const QString& path : listed(kMenu))
        ok = Supprime_Fichier(path) && ok;
    return ok;
}

// Removes a store file once nothing but white space is left in it. A missing file, a link or one
// that cannot be opened goes straight to Supprime_Fichier, which logs the outcome.
bool Uninstaller::removeEmptyStoreFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return Supprime_Fichier(path);
    // Settings written since by someone else stay with their file.
    if (!file.read(1 << 20).trimmed().isEmpty()) {
        log_.add(QStringLiteral("Le fichier ") + path +
                 QStringLiteral(" contient d'autres réglages : il est conservé"));
        return true;
    }
    return Supprime_Fichier(path);
}

// Works in three passes whose order matters: recorded values, then keys, then the store files,
// which are removed only if the first two passes left them blank.
bool Uninstaller::Supprime_Cles_Registre()
{
    const SystemStore store(env_.paths, env_.user);
    bool ok = true;
    const auto scopeOf = [](const QString& name) {
        return name == QLatin1String("user") ? StoreScope::User : StoreScope::Machine;
    };
    for (const QStringList& entry : found_.manifest) {
        // A value entry holds "value", the scope, the key and the name; a shorter one is skipped,
        // which also keeps entry[3] in range.
        if (entry.value(0) != QLatin1String("value") || entry.size() < 4)
            continue;
        const StoreResult removed = store.removeValue(scopeOf(entry[1]), entry[2], entry[3]);
        if (!removed.ok)
            log_.add(removed.error);
        ok = removed.ok && ok;
    }
    // Read backwards, so that a key recorded after its parent is removed before it.
    for (auto it = found_.manifest.crbegin(); it != found_.manifest.crend(); ++it) {
        const QStringList& entry = *it;
        if (entry.value(0) != QLatin1String("key") || entry.size() < 3)
            continue;
        const StoreScope scope = scopeOf(entry[1]);
        const QString name = QStringLiteral("La clé ") + entry[2] +
                             (scope == StoreScope::User ? QStringLiteral(" de l'utilisateur") : QString());
        if (!store.keyExists(scope, entry[2])) {
            log_.add(name + QStringLiteral(" n'existe pas"));
            continue;
        }
        const StoreResult removed = store.removeKey(scope, entry[2]);
        log_.add(removed.ok ? name + QStringLiteral(" a été supprimée") : removed.error);
        ok = removed.ok && ok;
    }
    for (const QString& path : listed(kFile))
        if (isStoreFile(path))
            ok = removeEmptyStoreFile(path) && ok;
    return ok;
}

// Depth is the number of slashes: "/opt/a/b" has three and is tried before "/opt/a" with two.
// Folders of equal depth keep the manifest's order.
bool Uninstaller::removeRecordedFolders()
{
    QStringList folders = listed(kFolder);
    // The deepest first, so that a folder the installer made inside another
    // is gone before its parent is tried.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QString& a, const QString& b) { return a.count('/') > b.count('/'); });
    bool ok = true;
    for (const QString& folder : folders)
        ok = removeFolder(folder) && ok;
    return ok;
}

bool Uninstaller::Traitement(const UninstallChoice& choice)
{
    bool ok = true;
    // Asking for the software is not enough: unless detection found the recorded installation
    // folder, the files, menu entries, store keys and folders are all left alone.
    const bool software = choice.software && found_.IHM_install == QLatin1String("OK");
    log_.startProgress();
    step();
    log_.add(QStringLiteral("Désinstallation du logiciel"));
    pause();
    step();
    if (software) {
        ok = Supprime_Logiciel() && ok;
        pause();
        step();
    }

    if (choice.firebird) {
        log_.add(QString());
        log_.add(QStringLiteral("Désinstallation de Firebird"));
        // A client alone has IB_Install "KO", so no package is removed for it and only the closing
        // lines are logged.
        if (found_.IB_Install == QLatin1String("OK") && env_.services) {
            if (IBServer_is_Register(*env_.services)) {
                log_.add(QStringLiteral("Attente de l'arrêt de fbServer pour pouvoir supprimer les fichiers"));
                // At most ten rounds, each asking the service to stop and then calling
                // pause(4000), so the log counts 0, 4, 8 and so on up to 36. After the tenth the
                // package removal goes ahead, whether or not the server has stopped.
                for (int i = 0; i < 10 && IBServer_is_Running(*env_.services); ++i) {
                    log_.add(QString::number(i * 4) + QStringLiteral(" secondes"));
                    Stop_IBServer(*env_.services);
                    pause(4000);
                    step();
                }
            }
            pause();
            step();
            ok = Desinstalle_FireBird() && ok;
            step();
            pause();
        }
        // Firebird's folder is its package's: the package manager keeps or
        // removes it with the package.
        log_.add(QString());
        log_.add(QStringLiteral("Le dossier de Firebird ") + found_.IB_chemin +
                 QStringLiteral(" est laissé au gestionnaire de paquets"));
        pause();
        step();
    }

    step();
    log_.add(QString());
    log_.add(QStringLiteral("Désinstallation de la base de données"));
    pause();
    step();
    if (choice.database && found_.DB_Install == QLatin1String("OK"))
        ok = Supprime_Base() && ok;
    else if (!found_.DB_Chemin.isEmpty())
        log_.add(QStringLiteral("La base de données ") + found_.DB_Chemin + QStringLiteral(" est conservée"));
    pause();
    step();
    pause();
    step();

    log_.add(QString());
    log_.add(QStringLiteral("Désinstallation des raccourcis"));
    if (software)
        ok = Supprime_Raccourcis() && ok;
    pause();
    step();

    log_.add(QString());
    log_.add(QStringLiteral("Désinstallation des chemins du registre"));
    if (software) {
        ok = Supprime_Cles_Registre() && ok;
        // The manifest and the store files are dealt with before the folders are tried, or a
        // recorded folder holding one of them would not be empty and would stay.
        ok = Supprime_Fichier(InstallManifest::path(env_.paths)) && ok;
        ok = removeRecordedFolders() && ok;
    }
    pause();
    step();

    // The number of steps taken depends on the choice and on what was found, so the bar is pushed
    // to its end here.
    log_.toMaximum();
    if (!ok)
        messages().warning(QString::fromUtf8(kSomethingLeft));
    return ok;
}

QString Uninstaller::finalQuestion() const
{
    const QString quit = QStringLiteral("Quitter ce programme de dés-installation ?");
    // Removing a running program's file is allowed here: only one that is
    // still there is left to the person.
    if (env_.self.isEmpty() || !QFileInfo::exists(env_.self))
        return quit;
    return QStringLiteral("Il vous restera à supprimer le fichier ") + env_.self + QStringLiteral("\r") +
           QStringLiteral("qui a servi à la désinstallation.") + QStringLiteral("\r") + quit;
}

// The log is saved only on a yes; on a no nothing is written.
bool Uninstaller::askToQuit()
{
    if (!messages().question(finalQuestion()))
        return false;
    saveLog();
    return true;
}

} // namespace zentrova
