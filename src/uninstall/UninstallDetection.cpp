/*
 * Looks at the machine for a Firebird server or client, a database and the installed software, and
 * gathers the answers in one UninstallFindings. detectInstallation runs the three checks in turn,
 * and a row's label changes only when its check finds something, since the labels decide what
 * counts as present. Nothing is removed here; the manifest read by GetIHMInstall is the list the
 * removal later works from.
 */
#include "uninstall/UninstallDetection.h"

#include "install/InstallManifest.h"
#include "install/ProgramFiles.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/PlatformFolders.h"
#include "system/SystemStore.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {

namespace {

// lstat looks at the name itself, so a link to a folder is not a folder here, and neither is a
// missing or empty path.
bool isFolderNoFollow(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

QStringList databaseSettingsFiles(const InvokingUser& user)
{
    const QString data = user.folderInHome(UserFolder::LocalAppData);
    const QString current = joinPath(joinPath(data, QStringLiteral("zentrova2")), QStringLiteral("param.ini"));
    const QString older = joinPath(joinPath(data, QStringLiteral("zentrova")), QStringLiteral("param.ini"));
    const QString legacy = joinPath(joinPath(data, QStringLiteral("zentrova")), QStringLiteral("Param.ini"));
    // The application takes its "zentrova" folder only when "zentrova2" has
    // no settings file.
    const UserFileRead first = user.files().readFile(current);
    // A read that fails, unlike a file that is not there, keeps the current path: an error alone
    // does not switch to the older folder.
    QStringList files = {first.ok && !first.found ? older : current};
    if (!files.contains(legacy))
        files << legacy;
    return files;
}

// A missing and an empty value are treated alike: a warning, then an empty string, which
// GetIHMInstall turns into "KO".
QString Lecture_Reg(const UninstallEnvironment& env)
{
    const QString key = QString::fromLatin1(kUninstallKey);
    const SystemStore store(env.paths, env.user);
    const QString value = store.read(StoreScope::Machine, key, QStringLiteral("installlocation")).value_or(QString());
    if (value.isEmpty())
        messages().warning(QStringLiteral("installlocation de ") + key + QStringLiteral(" est absente du registre"));
    return value;
}

// Resets the database fields, then keeps the first settings file that names a local database whose
// path exists; later files are not read.
void Lit_DBDeclare(const UninstallEnvironment& env, UninstallFindings& found)
{
    found.DB_Declare = found.DB_Install = QStringLiteral("KO");
    found.DB_Chemin.clear();
    found.paramFileInHome.clear();
    for (const QString& file : databaseSettingsFiles(env.user)) {
        const UserFileRead read = env.user.files().readFile(file);
        if (!read.ok || !read.found)
            continue;
        const IniFile ini = IniFile::fromBytes(read.bytes);
        // A file without PROTOCOL counts as LOCAL, and a value such as " local " passes too once
        // trimmed and upper-cased.
        const QString protocol =
            ini.value(QStringLiteral("SERVER"), QStringLiteral("PROTOCOL"), QStringLiteral("LOCAL"));
        const QString path = ini.value(QStringLiteral("DATABASE"), QStringLiteral("PATH"));
        struct stat st {};
        if (protocol.trimmed().toUpper() == QLatin1String("LOCAL") && path.startsWith(QLatin1Char('/')) &&
            ::lstat(QFile::encodeName(path).constData(), &st) == 0) {
            found.DB_Declare = found.DB_Install = QStringLiteral("OK");
            found.DB_Chemin = path;
            found.paramFileInHome = file;
            return;
        }
    }
}

void GetIHMInstall(const UninstallEnvironment& env, UninstallFindings& found)
{
    found.IHMDir = Lecture_Reg(env);
    found.IHM_install = isFolderNoFollow(found.IHMDir) ? QStringLiteral("OK") : QStringLiteral("KO");
    // The manifest lies where the installer writes it, root's; a path in a
    // store entry is not taken on trust.
    const UserFiles rootFiles(env.paths.map(QStringLiteral("/")), {::geteuid(), ::getegid()});
    // The file is read by a path relative to the base, so the base is cut off: with base "/tmp/r",
    // "/tmp/r/var/m" becomes "/var/m", then "var/m" once the loop drops the slash.
    const QString manifestPath = InstallManifest::path(env.paths);
    QString relative = manifestPath.mid(rootFiles.base().size());
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    const UserFileRead read = rootFiles.readFile(relative, 4 << 20);
    // Cleared before the early return, so a missing or unreadable manifest leaves no entries and
    // no root from an earlier call.
    found.manifest.clear();
    found.manifestRoot.clear();
    if (!read.ok || !read.found)
        return;
    // The root is a line of exactly two tab-separated fields, "root" and a path; if several match,
    // the last one stays.
    for (const QString& line : QString::fromUtf8(read.bytes).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 2 && fields[0] == QLatin1String("root"))
            found.manifestRoot = fields[1];
    }
    found.manifest = InstallManifest::parse(read.bytes);
}

UninstallFindings detectInstallation(const UninstallEnvironment& env, const std::function<void(const QString&)>& status)
{
    const auto show = [&status](const char* text) {
        if (status)
            status(QString::fromUtf8(text));
    };
    UninstallFindings found;

    show(kStatusFirebird);
    if (env.packages) {
        const FirebirdServerInfo server = Lit_FB_Server_Version(*env.packages, env.layout);
        found.IB_Install = server.status();
        found.IB_chemin = server.firebirdFolder;
        found.IBServeur_chemin = server.serverFolder;
    }
    if (found.IB_Install == QLatin1String("OK")) {
        found.firebirdLabel = QStringLiteral("Serveur installé");
    } else {
        // The version is kept even when unsupported, but only a supported one changes the label
        // and so makes firebirdEnabled true. IB_Install stays "KO" for a client alone.
        found.clientVersion = Search_Version_FireBird(env.layout);
        if (isSupportedFirebirdVersion(found.clientVersion))
            found.firebirdLabel = QStringLiteral("Client ") + found.clientVersion + QStringLiteral(" installé");
    }

    show(kStatusDatabase);
    Lit_DBDeclare(env, found);
    if (found.DB_Install == QLatin1String("OK"))
        found.databaseLabel = QStringLiteral("installé");

    show(kStatusSoftware);
    GetIHMInstall(env, found);
    if (found.IHM_install == QLatin1String("OK"))
        found.softwareLabel = QStringLiteral("installé");
    return found;
}

} // namespace zentrova
