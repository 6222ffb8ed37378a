/*
 * Puts an installation in place from the file table: Install_Programmes drives the run through
 * programs, policies, signing key, store values, uninstaller and menu. Paths under the invoking
 * user's home are written through user_.files(), the others directly. The steps share manifest_,
 * which gathers what the run made, and shortcuts_, which fills while entries are copied and
 * becomes the menu afterwards, so the menu has to follow the copies. The manifest is written last;
 * a step that ends the run earlier leaves it unwritten.
 */
#include "install/ProgramFiles.h"

#include "install/InstallPaths.h"
#include "platform/PlatformFolders.h"
#include "system/AtomicReplace.h"
#include "system/MenuFolder.h"
#include "system/SystemErrorText.h"
#include "system/SystemStore.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

#ifndef ZENTROVA_VERSION
#error "ZENTROVA_VERSION names the version the uninstall entry shows"
#endif

namespace zentrova {

namespace {

// A media file is small: the largest is the database.
constexpr qint64 kMaxMediaFile = qint64(1) << 30;

// Drops trailing slashes but keeps the root: "/opt/Zentrova2//" gives "/opt/Zentrova2", while "/"
// stays "/" because of the size test.
QString withoutSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone, and a link to a
// folder is not reported as a folder. isFolder is left untouched when nothing is found.
bool existsNoFollow(const QString& path, bool* isFolder = nullptr)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (isFolder)
        *isFolder = S_ISDIR(st.st_mode);
    return true;
}

// The policy with pkexec's program path moved into the folder the programs
// were installed in: polkit only lets pkexec run the path it names.
QByteArray policyForFolder(const QByteArray& policy, const QString& programsFolder)
{
    static const QRegularExpression execPath(
        QStringLiteral("(<annotate key=\"org\\.freedesktop\\.policykit\\.exec\\.path\">)([^<]*)(</annotate>)"));
    QString text = QString::fromUtf8(policy);
    QString result;
    // End of the last match copied so far. Text between matches is carried over as it stands, so a
    // policy without the annotation comes back with its text unchanged.
    qsizetype from = 0;
    for (auto it = execPath.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only the file name of the old path is kept: "/usr/bin/tool" with programsFolder
        // "/opt/Zentrova2/" becomes "/opt/Zentrova2/tool". The folder must end with a slash, since
        // the two are simply joined.
        const QString program = QFileInfo(m.captured(2).trimmed()).fileName();
        result += text.mid(from, m.capturedStart() - from) + m.captured(1) +
                  (programsFolder + program).toHtmlEscaped() + m.captured(3);
        from = m.capturedEnd();
    }
    result += text.mid(from);
    return result.toUtf8();
}

} // namespace

// Looks at the last path component only, so a dot in a folder does not count:
// "/opt/app-2.0/uninstall" gives 0755 and "uninstall.png" gives 0644.
mode_t installedMode(const QString& name) { return QFileInfo(name).fileName().contains('.') ? 0644 : 0755; }

ProgramInstaller::ProgramInstaller(InstallFolders folders, TTabContent_Files table, SystemPaths paths,
                                   InvokingUser user, InstallLog& log)
    : folders_(std::move(folders)), table_(std::move(table)), paths_(std::move(paths)), user_(std::move(user)),
      log_(log)
{
}

// Keeps the message for error(), logs it and answers false, so that a step can end with "return
// fail(...)".
bool ProgramInstaller::fail(const QString& message)
{
    error_ = message;
    log_.add(message);
    return false;
}

// The slash added after the home keeps a neighbour with the same beginning out: with home
// "/home/u", "/home/u/x" matches and "/home/u2/x" does not.
bool ProgramInstaller::inHome(const QString& path) const
{
    return path.startsWith(withoutSlash(user_.home()) + QLatin1Char('/'));
}

// Valid only for a path inHome accepts, as it cuts by length without comparing: with home
// "/home/u", "/home/u/Zentrova2/" gives "Zentrova2".
QString ProgramInstaller::inHomeRelative(const QString& path) const
{
    return withoutSlash(path.mid(withoutSlash(user_.home()).size() + 1));
}

// Must run before the folders are made, because afterwards none would be missing. With "/opt"
// present, "/opt/Zentrova2/bin" records "/opt/Zentrova2" and then "/opt/Zentrova2/bin", parent
// first; folders that were there before the installation are not listed.
void ProgramInstaller::recordMissingFolders(const QString& folder)
{
    QString prefix;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        prefix += QLatin1Char('/') + part;
        if (!existsNoFollow(prefix))
            manifest_.addFolder(prefix);
    }
}

bool ProgramInstaller::makeFolders(const QString& folder)
{
    recordMissingFolders(folder);
    if (inHome(folder))
        // The user's settings in it hold passwords.
        return user_.files().makeFolder(inHomeRelative(folder), 0700).ok;
    QString prefix;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        prefix += QLatin1Char('/') + part;
        // isDir follows links, so a link to a folder is accepted as a level of the path. A plain
        // file in the way gets past this test and makes mkdir fail.
        if (QFileInfo(prefix).isDir())
            continue;
        const QByteArray name = QFile::encodeName(prefix);
        if (::mkdir(name.constData(), 0755) != 0)
            return false;
        ::chmod(name.constData(), 0755); // whatever the umask
    }
    return true;
}

// The answer comes from looking at the disk again at the end, not from makeFolders. A folder
// already present is accepted without a log line or a progress step.
bool ProgramInstaller::Cree_Dossier(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    log_.add(QStringLiteral("Création de : ") + folder);
    if (!makeFolders(folder))
        log_.add(QStringLiteral("Impossible de créer ") + folder);
    log_.stepIt();
    return QFileInfo(folder).isDir();
}

// Adds the log line, the check of the source and the progress step around SH_Copy_File. The step
// is counted only once the copy has succeeded.
bool ProgramInstaller::Copie_Fichier(const QString& source, const QString& destination)
{
    log_.add(QStringLiteral("Copie de : ") + source + QStringLiteral(" vers ") + destination);
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("Fichier ") + source + QStringLiteral(" Absent"));
    if (!SH_Copy_File(source, destination))
        return false;
    log_.stepIt();
    return true;
}

// An empty reason means success in both branches. The destination decides the way of writing: in
// the home it goes through the user's file access with 0600, elsewhere the file is replaced with
// the mode installedMode draws from its name. The manifest gets the file only after it was
// written.
bool ProgramInstaller::SH_Copy_File(const QString& Source, const QString& Destination)
{
    QString reason;
    if (inHome(Destination)) {
        QFile in(Source);
        if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxMediaFile)
            reason = in.errorString();
        else {
            // A settings file of the user's: theirs, and theirs only.
            const UserFileResult written = user_.files().writeFile(inHomeRelative(Destination), in.readAll(), 0600);
            reason = written.ok ? QString() : written.error;
        }
    } else {
        ReplaceOptions options;
        options.mode = installedMode(Destination);
        reason = replaceFileWithCopy(Destination, Source, options);
    }
    if (!reason.isEmpty())
        return fail(QStringLiteral("Erreur dans SH_Copy_File : ") + reason);
    manifest_.addFile(Destination);
    return true;
}

void ProgramInstaller::Prepare_Short_Cut(const QString& Pgm_Name, const QString& Pgm_Dir, const QStringList& pgm_Param,
                                         const QString& ShortCut_Name, const QString& ShortCut_Dir,
                                         const QString& ShortCut_Ico)
{
    // Every entry of the table lives in the one menu folder written at the end.
    Q_UNUSED(ShortCut_Dir);
    DesktopEntry entry;
    entry.name = ShortCut_Name;
    entry.program = Pgm_Dir + Pgm_Name;
    entry.arguments = pgm_Param;
    entry.icon = ShortCut_Ico.isEmpty() ? QString() : Pgm_Dir + ShortCut_Ico;
    entry.workingFolder = withoutSlash(Pgm_Dir);
    // The shown name identifies an entry: a second one with the same name takes the place of the
    // first and keeps its position, so the menu holds no duplicate names.
    for (DesktopEntry& existing : shortcuts_)
        if (existing.name == entry.name) {
            existing = entry;
            return;
        }
    shortcuts_.push_back(entry);
}

// The file and the key are looked up before the write, which may create them; checked afterwards,
// they would seem to have been there already and would be missing from the manifest. The value
// itself is listed only if the write succeeded.
void ProgramInstaller::writeStoreValue(StoreScope scope, const QString& key, const QString& name, const QString& value)
{
    const SystemStore store(paths_, user_);
    const QString file = store.filePath(scope);
    if (!existsNoFollow(file)) {
        recordMissingFolders(QFileInfo(file).path());
        manifest_.addFile(file);
    }
    if (!store.keyExists(scope, key))
        manifest_.addStoreKey(scope, key);
    const StoreResult written = store.write(scope, key, name, value);
    // A value that cannot be written does not stop the installation; the
    // log tells why the fetcher or the uninstaller will not find it.
    if (!written.ok)
        log_.add(written.error);
    else
        manifest_.addStoreValue(scope, key, name);
}

// Writes the same folder to the machine's store and the user's, without its final slash:
// "/opt/Zentrova2/" is stored as "/opt/Zentrova2".
void ProgramInstaller::Ecrit_InstallDir(const QString& folder)
{
    const QString key = QString::fromLatin1(kInstallDirKey);
    writeStoreValue(StoreScope::Machine, key, QStringLiteral("installdir"), withoutSlash(folder));
    writeStoreValue(StoreScope::User, key, QStringLiteral("installdir"), withoutSlash(folder));
}

bool ProgramInstaller::Install_Fic_Uninst(const QString& Dir)
{
    const ItemRange run = FindItemsTabFile(QStringLiteral("uninst"), table_);
    // A min of 0 means the table has no entry of this kind. Otherwise min and max are both part of
    // the run, hence the "<=" in the loop.
    if (run.min == 0)
        return fail(
            QStringLiteral("Impossible de retrouver les fichiers sources de l'installation du désinstallateur "));
    bool ok = true;
    QString uninstallerFolder;
    for (int i = run.min; i <= run.max; ++i) {
        const TContent_Files& e = table_.entry(i);
        const QString destination = GetChemin(Dir, e.DirDest, true);
        ok = makeFolders(destination) && QFileInfo(destination).isDir();
        if (e.Name.toLower() == QLatin1String("uninstall"))
            uninstallerFolder = destination;
        if (!SH_Copy_File(e.Dir + e.Name, destination + e.Name))
            return false;
        if (!e.ShortCut.isEmpty())
            Prepare_Short_Cut(e.Name, destination, e.Params, e.ShortCut, e.ShortCutDir, e.ShortCutIco);
    }
    // The uninstall entry is written only when the table named an uninstaller and the program is
    // really on disk, so the store does not point to a missing command.
    if (!uninstallerFolder.isEmpty() && QFileInfo(uninstallerFolder + QStringLiteral("uninstall")).isFile()) {
        const QString key = QString::fromLatin1(kUninstallKey);
        const auto put = [&](const char* name, const QString& value) {
            writeStoreValue(StoreScope::Machine, key, QString::fromLatin1(name), value);
        };
        put("displayicon", uninstallerFolder + QStringLiteral("uninstall.png"));
        put("displayname", QStringLiteral("Zentrova 2.0"));
        put("displayversion", QStringLiteral(ZENTROVA_VERSION));
        put("installlocation", uninstallerFolder);
        put("uninstallstring", uninstallerFolder + QStringLiteral("uninstall"));
        put("urlinfoabout", QString::fromLatin1(kMakerAddress));
        put("manifest", InstallManifest::path(paths_));
    }
    return ok;
}

bool ProgramInstaller::installPolicies(const QString& programsFolder)
{
    const ItemRange run = FindItemsTabFile(QStringLiteral("polkit"), table_);
    // The test of min inside the condition makes a table without policies a success with nothing
    // to do, unlike the program and uninstaller runs, where that is a failure.
    for (int i = run.min; run.min != 0 && i <= run.max; ++i) {
        const TContent_Files& e = table_.entry(i);
        const QString folder = GetChemin(programsFolder, e.DirDest, true);
        Cree_Dossier(folder);
        const QString source = e.Dir + e.Name;
        const QString destination = folder + e.Name;
        log_.add(QStringLiteral("Copie de : ") + source + QStringLiteral(" vers ") + destination);
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Fichier ") + source + QStringLiteral(" Absent"));
        // The policy is written from bytes instead of copied, because its text changes with the
        // folder chosen.
        const QString reason =
            replaceFileWithBytes(destination, policyForFolder(in.read(1 << 20), programsFolder), {0644, {}});
        if (!reason.isEmpty())
            return fail(QStringLiteral("Erreur dans SH_Copy_File : ") + reason);
        manifest_.addFile(destination);
    }
    return true;
}

bool ProgramInstaller::installSigningKey()
{
    const QString source = folders_.Appdir + QString::fromLatin1(kSigningKeyName);
    // The key is optional on the media: without it the step succeeds and neither the folder nor
    // the file is made.
    if (!QFileInfo(source).isFile())
        return true;
    return Cree_Dossier(folders_.EtcDir) && Copie_Fichier(source, paths_.updateSigningKey());
}

bool ProgramInstaller::writeMenu(const QString& programsFolder)
{
    MenuFolder folder;
    folder.name = QString::fromUtf8(kMenuFolderName);
    folder.icon = programsFolder + QStringLiteral("zentrova.png");
    folder.entries = shortcuts_;
    // Works out the files beforehand, so that the folders they need can be recorded as missing
    // before writeMenuFolder makes them.
    const MenuFolderFiles files = menuFolderFiles(folder);
    if (!files.error.isEmpty())
        return fail(files.error);
    for (const MenuFile& file : files.files)
        recordMissingFolders(QFileInfo(user_.files().absolutePath(file.relativePath)).path());
    const MenuWriteResult written = writeMenuFolder(user_.files(), folder);
    // Done before the error is looked at, so menu files written ahead of a failure are in the
    // manifest too.
    for (const QString& path : written.written)
        manifest_.addMenuFile(path);
    if (!written.error.isEmpty())
        return fail(written.error);
    return true;
}

bool ProgramInstaller::Install_Programmes(const QString& programFolder)
{
    const ItemRange run = FindItemsTabFile(QStringLiteral("pgm"), table_);
    if (run.min == 0)
        return fail(QStringLiteral("Impossible de retrouver les fichiers sources de l'installation"));
    if (!Cree_Dossier(programFolder))
        return false;
    // Starts as the folder chosen and becomes the folder of the last entry installed as a program
    // (0755). Policies, the stored install folder and the menu icon use this one, while the
    // uninstaller's entries are placed from programFolder.
    QString programsFolder = programFolder;
    for (int i = run.min; i <= run.max; ++i) {
        const TContent_Files& e = table_.entry(i);
        const QString destination = GetChemin(programFolder, e.DirDest, true);
        Cree_Dossier(destination);
        if (!Copie_Fichier(e.Dir + e.Name, destination + e.Name))
            return false;
        if (!e.ShortCut.isEmpty())
            Prepare_Short_Cut(e.Name, destination, e.Params, e.ShortCut, e.ShortCutDir, e.ShortCutIco);
        if (installedMode(e.Name) == 0755)
            programsFolder = destination;
    }
    if (!installPolicies(programsFolder) || !installSigningKey())
        return false;
    Ecrit_InstallDir(programsFolder);
    // The uninstaller comes before the menu because it may add a shortcut of its own to
    // shortcuts_.
    if (!Install_Fic_Uninst(programFolder) || !writeMenu(programsFolder))
        return false;
    // The manifest lists itself, so its own path has to be added before it is written.
    manifest_.addFile(InstallManifest::path(paths_));
    const QString manifestError = manifest_.write(paths_);
    if (!manifestError.isEmpty())
        return fail(manifestError);
    return true;
}

} // namespace zentrova
