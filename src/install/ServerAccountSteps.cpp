/*
 * Reads and saves accounts on the local server as its administrator, showing each refusal in an
 * error box. Liste_Users fills the list that Cree_User later consults through User_Existe.
 */
#include "install/ServerAccountSteps.h"

#include "platform/MessageService.h"
#include "store/ServerAccounts.h"

namespace zentrova {

namespace {
QString host() { return QString::fromLatin1(kInstallServerHost); }
QString administrator() { return QString::fromLatin1(kInstallAdministrator); }
} // namespace

bool Liste_Users(const QString& sysdbaPassword, QStringList& Tab_Users_Actuels)
{
    const ServerUserList list = listServerUsers(host(), administrator(), sysdbaPassword);
    if (!list.ok) {
        // Names from an earlier successful call do not survive a failure.
        Tab_Users_Actuels.clear();
        messages().error(QStringLiteral("Erreur dans  Connexion à localhost\rUser SYSDBA\rMessage : ") + list.error);
        return false;
    }
    Tab_Users_Actuels = list.users;
    return true;
}

// Case counts here, so callers pass the name in upper case, as Cree_User does: "lecteur" is looked
// up as "LECTEUR".
bool User_Existe(const QStringList& users, const QString& name) { return users.contains(name, Qt::CaseSensitive); }

bool Cree_User(const QString& name, const QString& password, const QStringList& Tab_Users_Actuels,
               const QString& sysdbaPassword)
{
    // The server keeps an account's name as it was given to it, upper case
    // unless quoted; the security service upper-cases what it is given.
    bool exists = User_Existe(Tab_Users_Actuels, name.toUpper());
    // A name found in the list spares the second query. One that is absent is asked for again,
    // since the list may be out of date.
    if (!exists) {
        const ServerUserList one = listServerUsers(host(), administrator(), sysdbaPassword, name);
        if (!one.ok) {
            messages().error(one.error);
            return false;
        }
        exists = User_Existe(one.users, name.toUpper());
    }
    const QString error = saveServerUser(host(), administrator(), sysdbaPassword, name, password, exists);
    if (!error.isEmpty()) {
        messages().error(error);
        return false;
    }
    return true;
}

} // namespace zentrova
