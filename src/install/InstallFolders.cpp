/*
 * Turns the media folder, the system paths and the invoking user into the one set of folders the
 * installer works from. Folders get a final "/" so that callers can append a name directly, while
 * the two settings files are stored as full paths without one.
 */
#include "install/InstallFolders.h"

#include "platform/PlatformFolders.h"
#include "system/OperatingSystemName.h"

#include <QCoreApplication>

namespace zentrova {

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString GetAppDir() { return withSlash(QCoreApplication::applicationDirPath()); }

// Touches no member of its arguments; the result is a plain value that InstallWizard keeps in its
// environment.
InstallFolders installFolders(const QString& appDir, const SystemPaths& paths, const InvokingUser& user)
{
    InstallFolders f;
    f.Appdir = withSlash(appDir);
    f.Win_Ver = operatingSystemName(paths);
    f.MesDocDir = withSlash(user.folder(UserFolder::Documents));
    // The application reads its settings from this folder, in lower case.
    const QString data = joinPath(user.folder(UserFolder::LocalAppData), QStringLiteral("zentrova2"));
    // Both settings files share the folder built above, so param.ini and fetchnewftp.ini stay side
    // by side.
    f.ApplicationDataParamFile = joinPath(data, QStringLiteral("param.ini"));
    f.ApplicationDataFetchnewFile = joinPath(data, QStringLiteral("fetchnewftp.ini"));
    f.ProgDir = withSlash(user.programFilesDir());
    f.Win_Menu_Dir = withSlash(user.folder(UserFolder::StartMenuPrograms));
    f.PolkitActionsDir = withSlash(paths.map(QStringLiteral("/usr/share/polkit-1/actions")));
    f.EtcDir = withSlash(paths.etcDir());
    return f;
}

} // namespace zentrova
