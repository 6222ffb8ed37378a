/*
 * Opens the copied database, deletes its aircraft, then reads the leftover role memberships and
 * revokes them one by one. Only a failed open makes the result false; what fails after that is
 * shown in a box and the run carries on to true.
 */
#include "install/PrepareBase.h"

#include "install/ServerAccountSteps.h"
#include "platform/MessageService.h"
#include "store/InstalledDatabase.h"

namespace zentrova {

bool Prepare_Base(const QString& path, const QString& sysdbaPassword, const QString& lookupUser, const LogLine& log,
                  const QString& shownPath)
{
    // Used for messages only; the database is opened by path, whatever name is shown.
    const QString shown = shownPath.isEmpty() ? path : shownPath;
    log(QStringLiteral("Connexion"));
    InstalledDatabase db;
    if (!db.open(path, QString::fromLatin1(kInstallAdministrator), sysdbaPassword)) {
        messages().error(QStringLiteral("Impossible de se connecter à ") + shown +
                         QStringLiteral(" avec le mot de passe spécifier\r") + db.lastError());
        log(QStringLiteral("Suppression ancien droits résiduels terminé"));
        return false;
    }

    log(QStringLiteral("Vidange"));
    const SqlStatement vidange = deleteAircraftStatement();
    if (const QString error = db.execute(vidange); !error.isEmpty())
        messages().information(QStringLiteral("Erreur\r") + error + QStringLiteral("\rdans\r") +
                               vidange.lines().join(QLatin1Char('\r')));

    // Account names are kept upper case by the server, and so are the
    // grantees of the privileges list.
    QString readError;
    const auto memberships = db.leftOverMemberships(lookupUser.toUpper(), readError);
    if (!memberships)
        messages().plain(readError);
    log(QStringLiteral("Recherche ancien droits résiduels"));
    // The statements are built from the finished list before the first one runs. If the read
    // failed, value_or gives an empty list, nothing is revoked and the result is still true.
    QStringList revokes;
    for (const RoleMembership& m : memberships.value_or(QList<RoleMembership>{}))
        revokes << revokeStatement(m);

    for (const QString& revoke : revokes) {
        log(QStringLiteral("Suppression ancien droits résiduels ") + revoke);
        // Each revoke is executed by itself, so one refusal leaves the others to be tried.
        if (const QString error = db.execute({revoke}); !error.isEmpty())
            messages().plain(error + QStringLiteral("\r") + revoke);
        log(QStringLiteral("Fait : ") + revoke);
    }
    log(QStringLiteral("Suppression ancien droits résiduels terminé"));
    return true;
}

} // namespace zentrova
