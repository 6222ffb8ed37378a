#pragma once

#include "uninstall/UninstallEnvironment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zentrova {

inline constexpr const char* kAbsent = "absent";

// What the first page found on the machine, with the texts of its rows.
struct UninstallFindings {
    // Firebird: the server's status "OK" or "KO", its folders, else the
    // client library's version.
    QString IB_Install = QStringLiteral("KO");
    QString IB_chemin;
    QString IBServeur_chemin;
    QString clientVersion;

    // The database: "OK" when a settings file names an existing database
    // opened through the embedded engine.
    QString DB_Declare = QStringLiteral("KO");
    QString DB_Install = QStringLiteral("KO");
    QString DB_Chemin;
    // The settings file that names it, relative to the user's home.
    QString paramFileInHome;

    // The software: the installation folder the installer recorded, and
    // what it recorded having put in place.
    QString IHM_install = QStringLiteral("KO");
    QString IHMDir;
    QList<QStringList> manifest;
    QString manifestRoot;

    QString firebirdLabel = QString::fromLatin1(kAbsent);
    QString databaseLabel = QString::fromLatin1(kAbsent);
    QString softwareLabel = QString::fromLatin1(kAbsent);

    bool firebirdEnabled() const { return firebirdLabel != QLatin1String(kAbsent); }
    bool databaseEnabled() const { return databaseLabel != QLatin1String(kAbsent); }
    bool softwareEnabled() const { return softwareLabel != QLatin1String(kAbsent); }
    bool nothingToUninstall() const { return !firebirdEnabled() && !databaseEnabled() && !softwareEnabled(); }
};

// The status bar's texts while detecting, and once ready.
inline constexpr const char* kStatusFirebird = "Vérification de FireBird....";
inline constexpr const char* kStatusDatabase = "Vérification de la base de données....";
inline constexpr const char* kStatusSoftware = "Vérification de l'installation du logiciel....";
inline constexpr const char* kStatusReady = "Re-cliquez sur \"suivant\" pour poursuivre la désintallation";
inline constexpr const char* kNothingToUninstall = "Il n'y a aucun composant à désinstaller";

// The settings files that may name the database, relative to the user's
// home, in the order they are looked at: the one the application reads
// (its data folder's rule), then the one of earlier versions.
QStringList databaseSettingsFiles(const InvokingUser& user);

// The installation folder recorded in the uninstall entry; a warning is
// shown when there is none.
QString Lecture_Reg(const UninstallEnvironment& env);

void Lit_DBDeclare(const UninstallEnvironment& env, UninstallFindings& found);
void GetIHMInstall(const UninstallEnvironment& env, UninstallFindings& found);

// Looks at the machine once: Firebird, the database, the software, each
// step announced through status.
UninstallFindings detectInstallation(const UninstallEnvironment& env,
                                     const std::function<void(const QString&)>& status = {});

} // namespace zentrova
