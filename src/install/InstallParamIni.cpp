/*
 * Writes the server and database settings into the user's param.ini by reading the file, changing
 * four values and writing it back. The user's own UserFiles does both, with a path relative to the
 * home.
 */
#include "install/InstallParamIni.h"

#include "install/DatabaseCopy.h"
#include "platform/IniFile.h"
#include "platform/PlatformFolders.h"

namespace zentrova {

QString installParamIniInHome(const InvokingUser& user)
{
    return joinPath(joinPath(user.folderInHome(UserFolder::LocalAppData), QStringLiteral("zentrova2")),
                    QStringLiteral("param.ini"));
}

UserFileResult CreateIniFile(const InvokingUser& user, const QString& databaseFolder, const QString& protocol,
                             const QString& host)
{
    const UserFiles files = user.files();
    const QString file = installParamIniInHome(user);
    const UserFileRead existing = files.readFile(file);
    // A read failure ends here, before the write, so existing settings are not replaced by a file
    // holding these four values alone.
    if (!existing.ok)
        return {false, existing.error};
    IniFile ini = IniFile::fromBytes(existing.bytes);
    ini.setValue(QStringLiteral("SERVER"), QStringLiteral("PROTOCOL"), protocol);
    ini.setValue(QStringLiteral("SERVER"), QStringLiteral("NAME_OR_IP"), host);
    // PATH names the database file, not its folder; InstallWizard takes the folder back out of it
    // when page 2 opens.
    ini.setValue(QStringLiteral("DATABASE"), QStringLiteral("PATH"),
                 joinPath(databaseFolder, QString::fromLatin1(kDatabaseFileName)));
    ini.setValue(QStringLiteral("DATABASE"), QStringLiteral("USER"), QStringLiteral("SYSDBA"));
    return files.writeFile(file, ini.toBytes(), 0644);
}

} // namespace zentrova
