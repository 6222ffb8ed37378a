#pragma once

#include "install/InstallFileTable.h"
#include "install/InstallFolders.h"
#include "install/InstallLog.h"
#include "install/InstallManifest.h"
#include "system/DesktopEntry.h"
#include "system/InvokingUser.h"
#include "system/SystemPaths.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <vector>

namespace zentrova {

// Where the update fetcher and the uninstaller find the installation.
inline constexpr const char* kInstallDirKey = "\\Software\\Zentrova2.0";
inline constexpr const char* kUninstallKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrova2.0";
// The media's copy of the key that signs the updates the fetcher takes;
// placed root's where the fetcher reads it when the media carries it.
inline constexpr const char* kSigningKeyName = "zentrova-update.pub";
inline constexpr const char* kMakerAddress = "https://www.zentrova.fr/";

// The files, menu entries and store entries of an installation, from the
// file table, into the program folder chosen and the invoking user's
// folders. Each step writes its lines to the log; a failure that ends the
// installation leaves its message in error(), and what was already put in
// place stays there (and in the manifest).
class ProgramInstaller {
public:
    ProgramInstaller(InstallFolders folders, TTabContent_Files table, SystemPaths paths, InvokingUser user,
                     InstallLog& log);

    // programFolder: absolute, as the wizard shows it ("/opt/Zentrova2/").
    bool Install_Programmes(const QString& programFolder);

    bool Cree_Dossier(const QString& folder);
    bool Copie_Fichier(const QString& source, const QString& destination);
    bool SH_Copy_File(const QString& Source, const QString& Destination);
    void Prepare_Short_Cut(const QString& Pgm_Name, const QString& Pgm_Dir, const QStringList& pgm_Param,
                           const QString& ShortCut_Name, const QString& ShortCut_Dir, const QString& ShortCut_Ico);
    void Ecrit_InstallDir(const QString& folder);
    bool Install_Fic_Uninst(const QString& Dir);

    QString error() const { return error_; }
    // What this run made; the later steps add theirs and write it again.
    InstallManifest& manifest() { return manifest_; }

private:
    bool fail(const QString& message);
    bool inHome(const QString& path) const;
    QString inHomeRelative(const QString& path) const;
    // Makes the folder and the missing ones above it, listing each it made.
    bool makeFolders(const QString& folder);
    void recordMissingFolders(const QString& folder);
    bool installPolicies(const QString& programsFolder);
    bool installSigningKey();
    bool writeMenu(const QString& programsFolder);
    void writeStoreValue(StoreScope scope, const QString& key, const QString& name, const QString& value);

    InstallFolders folders_;
    TTabContent_Files table_;
    SystemPaths paths_;
    InvokingUser user_;
    InstallLog& log_;
    InstallManifest manifest_;
    std::vector<DesktopEntry> shortcuts_;
    QString error_;
};

// A program gets 0755, anything else 0644: the files of the media have no
// extension only when they are programs.
mode_t installedMode(const QString& name);

} // namespace zentrova
