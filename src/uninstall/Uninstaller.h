#pragma once

#include "uninstall/SafeRemoval.h"
#include "uninstall/UninstallDetection.h"
#include "uninstall/UninstallEnvironment.h"
#include "uninstall/UninstallLog.h"

#include <QString>

namespace zentrova {

// The boxes of the first page: what the person asked to remove.
struct UninstallChoice {
    bool firebird = false;
    bool database = false;
    bool software = false;
};

inline constexpr const char* kSomethingLeft =
    "Certains éléments n'ont pas pu être supprimer\rVous devrez les supprimer manuellement";

// The removal of the second page. It removes what the installer recorded
// having put in place and nothing else: each path is checked against the
// installation's root and the system's own folders, no link is followed,
// the folders go only when empty, and the database only when it is one,
// belongs to the user or to the server, and its box is ticked. Every step
// is logged; a step that cannot remove something says why and goes on.
class Uninstaller {
public:
    Uninstaller(UninstallEnvironment env, UninstallFindings found);

    UninstallLog& log() { return log_; }
    const UninstallFindings& findings() const { return found_; }

    // Runs every step the choice asks for, and may run again on what is
    // left. False when something asked for could not be removed (the
    // warning has then been shown).
    bool Traitement(const UninstallChoice& choice);

    // The question closing the removal; on Yes the log is saved and true
    // returned: the uninstaller ends.
    QString finalQuestion() const;
    bool askToQuit();
    LogSaveResult saveLog() const { return saveUninstallLog(log_, env_.user); }

    bool Supprime_Logiciel();
    bool Desinstalle_FireBird();
    bool Supprime_Base();
    bool Supprime_Raccourcis();
    bool Supprime_Cles_Registre();
    bool Supprime_Fichier(const QString& path);

private:
    void pause(int milliseconds = 1000);
    void step() { log_.stepIt(); }
    RemovalBounds bounds() const;
    QStringList listed(const QString& kind) const;
    bool isStoreFile(const QString& path) const;
    QString settingsFilePath() const;
    bool removeFolder(const QString& path);
    bool removeEmptyStoreFile(const QString& path);
    bool removeRecordedFolders();

    UninstallEnvironment env_;
    UninstallFindings found_;
    UninstallLog log_;
};

// Whether the first bytes of a file are those of a Firebird database's
// header page.
bool hasFirebirdHeader(const QByteArray& firstBytes);

} // namespace zentrova
