/*
 * Carries out the installer's two pages. Page 1 checks rights, network and Firebird, installing
 * Firebird when it is not found; openPage2() then fills the fields from what page 1 learned;
 * installOnPage2() checks them, copies the database and programs, writes param.ini and the
 * manifest, and opens the network for a server. The calls must come in that order, because page 2
 * relies on the mode, the earlier database path and the first-install flag left by page 1. The
 * returned Outcome tells the caller whether to stay, go on or end.
 */
#include "install/InstallWizard.h"

#include "install/DatabaseCopy.h"
#include "install/FactorySysdbaPassword.h"
#include "install/FirebirdNetworkAccess.h"
#include "install/InstallParamIni.h"
#include "install/ProgramFiles.h"
#include "install/ServerAccountSteps.h"
#include "platform/IniFile.h"
#include "platform/InstallSettings.h"
#include "platform/MessageService.h"
#include "platform/PlatformFolders.h"
#include "system/Elevator.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace zentrova {

namespace {

const QString kFirebirdRequired =
    QStringLiteral("FireBird étant indispensable, ce programme d'installation va s'arréter maintenant");

// Loaded from the media at each call, so nothing is cached between the steps that need it.
InstallSettings mediaSettings(const InstallFolders& folders)
{
    return InstallSettings::load(folders.Appdir + InstallSettings::fileName());
}

} // namespace

InstallWizard::InstallWizard(InstallEnvironment environment) : env_(std::move(environment))
{
    chosenFolder = env_.folders.ProgDir;
}

// "/opt" and "/opt/" both give "/opt/Zentrova2/", ready for a file name to be appended.
QString InstallWizard::programFolderFor(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + QStringLiteral("Zentrova2/")
                                             : folder + QStringLiteral("/Zentrova2/");
}

void InstallWizard::logLine(const QString& line)
{
    // Kept apart from the log as well, because installOnPage2() clears the log and puts these
    // lines back on top.
    prerequisiteLines_ << line;
    log_.add(line);
}

// The database an earlier installation named: Linux paths are case-sensitive,
// so the path is kept as written.
bool InstallWizard::Lit_Param_Ini()
{
    // Emptied first: after a failed or absent read, openPage2() sees an empty path and proposes
    // the default folder.
    dbchemin_.clear();
    const UserFileRead read = env_.user.files().readFile(installParamIniInHome(env_.user));
    if (!read.ok || read.found == false)
        return false;
    const QString fallback =
        joinPath(joinPath(env_.folders.MesDocDir, QStringLiteral("zentrova2")), QString::fromLatin1(kDatabaseFileName));
    dbchemin_ = IniFile::fromBytes(read.bytes).value(QStringLiteral("DATABASE"), QStringLiteral("PATH"), fallback);
    return true;
}

InstallWizard::Outcome InstallWizard::installPrerequisites()
{
    // The result is ignored because a first installation has no param.ini to read.
    Lit_Param_Ini();
    if (!env_.elevated()) {
        messages().warning(Elevator::adminWarning(env_.folders.Appdir + QStringLiteral("install")));
        return Outcome::Stay;
    }
    if (env_.network->tcpProtocolName() != QLatin1String("tcp")) {
        messages().warning(QStringLiteral("Le protocol TCP/IP n'est pas installé !!\rVeuillez l'installez puis relancé "
                                          "ce programme s'installation.\r\rAprès acquittement de ce message, ce "
                                          "programme va se fermer"));
        return Outcome::EndInstaller;
    }
    const QString address = env_.network->firstIPv4Address();
    const bool hasAddress = !address.isEmpty() && address != QLatin1String("0.0.0.0");
    if (mode != InstallMode::OneWorkstation && !hasAddress) {
        messages().warning(QStringLiteral("Cet ordinateur ne dispose pas d'une adresse IP !\rPour réaliser une "
                                          "connection avec un autre PC, il lui en faut une."));
        return Outcome::Stay;
    }
    IB_chemin_ = Lit_FB_Server_Version(*env_.packages, env_.layout).firebirdFolder;
    return mode == InstallMode::ClientOnly ? clientPrerequisites() : serverPrerequisites();
}

// One setup per click: a client library still missing after it ends the
// installer rather than running the setup again and again.
InstallWizard::Outcome InstallWizard::clientPrerequisites()
{
    QString version = Search_Version_FireBird(env_.layout);
    // An empty version means no client library was found, which leads to the setup below; an old
    // one must be removed by the user first.
    if (!version.isEmpty() && !isSupportedFirebirdVersion(version)) {
        messages().warning(QStringLiteral("Vous disposez d'une ancienne version de FireBird\rMerci de la désinstaller "
                                          "puis de relancer ce programme\rqui installera alors la version 3.0"));
        return Outcome::Stay;
    }
    if (version.isEmpty()) {
        messages().warning(QStringLiteral("Le programme d'installation va maintenant lancer l'installation\rde "
                                          "Firebird Client 3.0 qui vous permettra d'accéder à la base de données"));
        // true asks for the client setup; serverPrerequisites() passes false for the server.
        const PackageChange change = InstallFirebird(
            *env_.packages, true, [this](const QString& line) { logLine(line); }, env_.layout);
        if (!change.succeeded)
            logLine(change.failure);
        // The new search decides, not the setup's own result: a reported failure is just logged,
        // and the page goes on if the library is there.
        version = Search_Version_FireBird(env_.layout);
        if (version.isEmpty()) {
            messages().error(kFirebirdRequired);
            return Outcome::EndInstaller;
        }
    }
    return Outcome::NextPage;
}

InstallWizard::Outcome InstallWizard::serverPrerequisites()
{
    FirebirdServerInfo server = Lit_FB_Server_Version(*env_.packages, env_.layout);
    // A server found without a readable version is accepted; a version that is known and
    // unsupported is refused.
    if (server.found && !server.version.isEmpty() && !isSupportedFirebirdVersion(server.version)) {
        messages().information(QStringLiteral("Firebird Serveur doit être en version 3.0 minimum, vous avez une "
                                              "ancienne version.\rVeuillez le désinstaller puis reprendre le "
                                              "processus."));
        return Outcome::Stay;
    }
    if (!server.found) {
        // Stays set for the life of the wizard. It brings the start delay below and lets
        // openPage2() fill in the factory password.
        firstInstallServer_ = true;
        messages().information(QStringLiteral("Firebird Serveur n'est pas installé sur ce poste.\r\rl'assistant va "
                                              "maintenant installer ce composant essentiel."));
        const PackageChange change = InstallFirebird(
            *env_.packages, false, [this](const QString& line) { logLine(line); }, env_.layout);
        if (!change.succeeded)
            logLine(change.failure);
        server = Lit_FB_Server_Version(*env_.packages, env_.layout);
        if (!server.found) {
            messages().error(kFirebirdRequired);
            return Outcome::EndInstaller;
        }
    }
    IB_chemin_ = server.firebirdFolder;
    // Blocks the calling thread, for 1000 ms by default, so that a newly installed service has
    // time to settle before it is started.
    if (firstInstallServer_)
        QThread::msleep(ulong(env_.serviceStartDelayMs));
    if (!Start_IBServer(*env_.services, server.serverFolder)) {
        messages().warning(QStringLiteral("Firebird est installé mais le service refuse de démarrer\rVous devriez "
                                          "redémarrer votre ordinateur pour finir le paramétrage du service"));
        // The page stays open, so the user can click again; the server is then found and the setup
        // is skipped.
        return Outcome::Stay;
    }
    return Outcome::NextPage;
}

QString InstallWizard::defaultDatabaseFolder() const
{
    // The server reads its databases from its own folder: a user's home is
    // closed to it. A client names the database as the server sees it.
    if (mode == InstallMode::OneWorkstation)
        return joinPath(env_.folders.MesDocDir, QStringLiteral("zentrova"));
    return defaultServerDatabaseFolder(env_.paths);
}

void InstallWizard::openPage2()
{
    EditSysdbapassword.clear();
    // The factory password is proposed just for a server this wizard set up; one already present
    // may have had its password changed.
    if (firstInstallServer_ && mode != InstallMode::ClientOnly)
        EditSysdbapassword = factorySysdbaPassword(env_.paths);
    // The field holds a folder, so the file name is cut off: "/srv/db/a.fdb" gives "/srv/db".
    EditPathbase = dbchemin_.isEmpty() ? defaultDatabaseFolder() : QFileInfo(dbchemin_).path();
}

QString InstallWizard::missingPasswordMessage() const
{
    const InstallSettings settings = mediaSettings(env_.folders);
    return QStringLiteral("Mot de passe du SYSDBA manquant\rSi vous n'avez jamais modifié ce mot de "
                          "passe,essayze ") +
           settings.factorySysdbaPassword2 + QStringLiteral(" ou ") + settings.factorySysdbaPassword1;
}

void InstallWizard::verifyPassword()
{
    if (EditSysdbapassword.isEmpty()) {
        messages().information(missingPasswordMessage());
        return;
    }
    QStringList users;
    if (Liste_Users(EditSysdbapassword, users))
        messages().information(QStringLiteral("Connexion OK"));
}

bool InstallWizard::databaseTarget(DatabaseTarget& target) const
{
    // The embedded engine runs as the user, so the target is built for the user; otherwise it is
    // built for the Firebird account, and without that account there is no target.
    if (mode == InstallMode::OneWorkstation) {
        target = oneWorkstationTarget(EditPathbase, env_.user);
        return true;
    }
    const std::optional<FileOwner> server = firebirdAccount();
    if (!server)
        return false;
    target = serverTarget(EditPathbase, *server);
    return true;
}

// Fills toCopy and users for the caller, and a false result means page 2 stays open. It creates
// the database folder before the password is tried, so a refused password can leave an empty
// folder behind.
bool InstallWizard::checkDatabaseStep(bool& toCopy, QStringList& users)
{
    if (EditSysdbapassword.isEmpty()) {
        messages().information(missingPasswordMessage());
        return false;
    }
    DatabaseTarget target;
    // The order matters: the target must be filled before its folder is made, and the folder made
    // before it is tested. makeDatabaseFolder() returns an empty text on success.
    if (!databaseTarget(target) || !makeDatabaseFolder(target).isEmpty() || !QFileInfo(EditPathbase).isDir()) {
        messages().error(QStringLiteral("Chemin d'installation de la base de données incorrect"));
        return false;
    }
    // The preset answer counts only when there is a file to overwrite; otherwise databaseToCopy()
    // decides.
    if (overwriteDatabase && QFileInfo::exists(target.filePath()))
        toCopy = *overwriteDatabase;
    else
        toCopy = databaseToCopy(EditPathbase);
    const InstallSettings settings = mediaSettings(env_.folders);
    // Liste_Users() must succeed first, as Cree_User() works from the list it fills.
    return Liste_Users(EditSysdbapassword, users) &&
           Cree_User(settings.lookupUser, settings.lookupPassword, users, EditSysdbapassword);
}

InstallWizard::Outcome InstallWizard::installOnPage2()
{
    bool toCopy = false;
    QStringList users;
    // A client skips the whole step, so toCopy stays false and no database is copied.
    if (sysdbaGroupVisible() && !checkDatabaseStep(toCopy, users))
        return Outcome::Stay;

    const QString Chemin_Install = LabelChemin();
    log_.startProgress();
    log_.clear();
    for (const QString& line : prerequisiteLines_)
        log_.add(line);
    log_.stepIt();
    log_.add(QStringLiteral("Copie des fichiers"));
    const LogLine toLog = [this](const QString& line) { log_.add(line); };

    // Left unfilled unless toCopy is true; the manifest step further down reads it under that same
    // condition.
    DatabaseTarget target;
    backup_.clear();
    if (toCopy) {
        // The result needs no test here, since checkDatabaseStep() obtained the same target just
        // before.
        databaseTarget(target);
        DatabaseCopyRequest request{env_.folders.Appdir + QStringLiteral("base"), target, EditSysdbapassword,
                                    mediaSettings(env_.folders).lookupUser};
        // Must be read before the copy, after which the file exists in either case.
        const bool replacing = QFileInfo::exists(target.filePath());
        if (!copyDatabase(request, toLog))
            return Outcome::EndInstaller;
        // Uses the request's own time, so that this name matches the one built for the copy.
        if (replacing)
            backup_ = joinPath(EditPathbase, databaseBackupName(request.now));
    }

    // Holds the manifest too, so it must live until the manifest is written below.
    ProgramInstaller programs(env_.folders, env_.table, env_.paths, env_.user, log_);
    if (!programs.Install_Programmes(Chemin_Install)) {
        messages().error(programs.error());
        return Outcome::EndInstaller;
    }

    const bool local = mode == InstallMode::OneWorkstation;
    const UserFileResult ini =
        CreateIniFile(env_.user, EditPathbase, local ? QStringLiteral("LOCAL") : QStringLiteral("TCP/IP"),
                      mode == InstallMode::ClientOnly ? serverHost : QStringLiteral("127.0.0.1"));
    if (!ini.ok) {
        messages().error(ini.error);
        return Outcome::EndInstaller;
    }
    if (toCopy)
        programs.manifest().addFile(target.filePath());
    // The manifest holds absolute paths, so the home is put back in front of the relative one.
    programs.manifest().addFile(joinPath(env_.user.home(), installParamIniInHome(env_.user)));
    // Written after the database, programs and param.ini are in place, so it lists what this run
    // really made. A return before this point leaves the previous manifest as it was.
    const QString manifestError = programs.manifest().write(env_.paths);
    if (!manifestError.isEmpty()) {
        messages().error(manifestError);
        return Outcome::EndInstaller;
    }

    // The one mode other machines connect to; the other two leave Firebird's network settings
    // alone.
    if (mode == InstallMode::ServerComponent) {
        const NetworkAccessResult network = openFirebirdToNetwork(env_.paths, *env_.services, toLog);
        if (!network.ok) {
            messages().error(network.error);
            return Outcome::EndInstaller;
        }
    }
    log_.stepIt();
    log_.stepIt();
    log_.toMaximum();
    messages().information(QStringLiteral("Installation terminée"));
    return Outcome::Installed;
}

} // namespace zentrova
