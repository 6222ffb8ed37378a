#pragma once

#include <QString>
#include <QStringList>

namespace zentrova {

// The server the installer prepares the database on: this machine's, over
// TCP/IP, as its administrator.
inline constexpr const char* kInstallServerHost = "127.0.0.1";
inline constexpr const char* kInstallAdministrator = "SYSDBA";

// Logs on to the local server's security service with the administrator's
// password and lists every account into users. On failure shows the error
// box naming the server and the account (never the password) and answers
// false.
bool Liste_Users(const QString& sysdbaPassword, QStringList& Tab_Users_Actuels);

// Whether users holds the name exactly.
bool User_Existe(const QStringList& users, const QString& name);

// Makes the lookup account with its password, or gives an existing one that
// password again. Whether it exists is asked of the server by its name, so
// the answer holds however many accounts the server has and whatever the
// list read earlier. A refusal is shown as an error and answers false: the
// installation stops there, before anything is copied.
bool Cree_User(const QString& name, const QString& password, const QStringList& Tab_Users_Actuels,
               const QString& sysdbaPassword);

} // namespace zentrova
