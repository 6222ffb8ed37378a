#pragma once

#include "system/InvokingUser.h"
#include "system/SystemPaths.h"

#include <QString>

namespace zentrova {

// The folders every step of the installer reads from or writes to, set once
// at start-up. Folders end with "/"; the user's are those of the person who
// asked for the rights, as the system layer maps them.
struct InstallFolders {
    QString Appdir;  // the installation media: the folder of the running installer
    QString Win_Ver; // the system's name, for the log and the messages
    QString MesDocDir;
    QString ApplicationDataParamFile;    // ~/.local/share/zentrova2/param.ini
    QString ApplicationDataFetchnewFile; // ~/.local/share/zentrova2/fetchnewftp.ini
    QString ProgDir;                     // where programs go: /opt
    QString Win_Menu_Dir;                // the user's menu entries folder
    QString PolkitActionsDir;            // where polkit reads the actions pkexec may run
    QString EtcDir;                      // the machine's settings of the system
};

// The folder of the running program, with a final "/".
QString GetAppDir();

InstallFolders installFolders(const QString& appDir, const SystemPaths& paths, const InvokingUser& user);

} // namespace zentrova
