#pragma once

#include "install/InstallFileTable.h"
#include "install/InstallFolders.h"
#include "install/InstallLog.h"
#include "system/FirebirdSetup.h"
#include "system/InvokingUser.h"
#include "system/NetworkState.h"
#include "system/PackageManager.h"
#include "system/ServiceManager.h"
#include "system/SystemPaths.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zentrova {

enum class InstallMode {
    OneWorkstation,  // "Mono poste"
    ServerComponent, // "Composant serveur de la version multiposte"
    ClientOnly,      // "Client seulement"
};

// What the wizard works with; the machine's own services in the program, the
// same with outside programs faked in the tests.
struct InstallEnvironment {
    SystemPaths paths;
    InvokingUser user;
    InstallFolders folders;
    TTabContent_Files table;
    NetworkState* network = nullptr;
    PackageManager* packages = nullptr;
    ServiceManager* services = nullptr;
    // Whether the installer has root's rights.
    std::function<bool()> elevated;
    FirebirdLayout layout;
    // The server's service is given this long after its setup before it is
    // started.
    int serviceStartDelayMs = 1000;
};

// The wizard's two pages without their widgets: what each button does, the
// state the second page shows, the installation's steps. Every box goes
// through messages(); the installation's lines go to log().
class InstallWizard {
public:
    enum class Outcome {
        Stay,         // a message was shown, the page stays open
        NextPage,     // page 1 done: page 2 opens
        Installed,    // the installation is complete, the installer ends
        EndInstaller, // a message was shown, the installer ends
    };

    explicit InstallWizard(InstallEnvironment environment);

    // Page 1
    InstallMode mode = InstallMode::OneWorkstation;
    Outcome installPrerequisites(); // "Installer"
    bool FirstInstallServer() const { return firstInstallServer_; }
    QString dbchemin() const { return dbchemin_; }

    // Page 2, filled when it opens.
    void openPage2();
    bool sysdbaGroupVisible() const { return mode != InstallMode::ClientOnly; }
    bool databaseGroupVisible() const { return mode != InstallMode::ClientOnly; }
    QString EditSysdbapassword;
    QString EditPathbase;
    // The folder chosen in the folder chooser; the program folder is its
    // "Zentrova2" subfolder.
    QString chosenFolder;
    QString LabelChemin() const { return programFolderFor(chosenFolder); }
    // The server the client workstations reach; 127.0.0.1 for the other modes.
    QString serverHost = QStringLiteral("127.0.0.1");
    // When set, the answer to "La base de données existe déjà. Ecraser le
    // fichier ?" is not asked: an unattended installation decides it.
    std::optional<bool> overwriteDatabase;

    void verifyPassword();    // "Vérifier"
    Outcome installOnPage2(); // "Installer"
    QString databaseBackup() const { return backup_; }

    InstallLog& log() { return log_; }
    // Lines of the first page (the package tool's output), kept at the top of
    // the log when the installation starts.
    int prerequisiteLineCount() const { return int(prerequisiteLines_.size()); }
    const InstallEnvironment& environment() const { return env_; }

    static QString programFolderFor(const QString& folder);
    // The database folder page 2 proposes when param.ini names none.
    QString defaultDatabaseFolder() const;

private:
    bool Lit_Param_Ini();
    Outcome clientPrerequisites();
    Outcome serverPrerequisites();
    bool checkDatabaseStep(bool& toCopy, QStringList& users);
    bool databaseTarget(struct DatabaseTarget& target) const;
    void logLine(const QString& line);
    QString missingPasswordMessage() const;

    InstallEnvironment env_;
    InstallLog log_;
    QStringList prerequisiteLines_;
    bool firstInstallServer_ = false;
    QString dbchemin_;
    QString IB_chemin_;
    QString backup_;
};

} // namespace zentrova
