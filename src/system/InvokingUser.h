#pragma once

#include "system/SystemPaths.h"
#include "system/UserFiles.h"

#include <QProcessEnvironment>
#include <QString>

#include <sys/types.h>

namespace zentrova {

// The user's own folders that the programs write to or read from.
enum class UserFolder {
    Documents,         // logs left for the user to read
    LocalAppData,      // ~/.local/share: the application's settings
    Config,            // ~/.config
    StartMenuPrograms, // ~/.local/share/applications: the menu entries
};

// The user the program works for. Run as root (through pkexec or sudo), that
// is the user who asked for it, not root: their home, their folders, their
// menu. Every path is mapped through SystemPaths.
class InvokingUser {
public:
    // From this process: run as root, the user of PKEXEC_UID, else of
    // SUDO_UID, else root itself; run as anyone else, that user.
    static InvokingUser find(const SystemPaths& paths = SystemPaths::fromEnvironment());
    static InvokingUser find(const SystemPaths& paths, const QProcessEnvironment& environment, uid_t processUid);
    // The account of uid, as the password database gives it.
    static InvokingUser fromUid(uid_t uid, const SystemPaths& paths);

    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; } // French: why no user could be found

    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    FileOwner owner() const { return {uid_, gid_}; }
    QString name() const { return name_; }
    QString home() const { return home_; }   // mapped
    QString shell() const { return shell_; } // "/bin/sh" when the account names none

    // A folder as a path, and the same folder relative to home() for files()
    // ("" for the home itself). The documents folder is the user's
    // XDG_DOCUMENTS_DIR when it lies in their home, else ~/Documents when
    // that folder exists, else the home.
    QString folder(UserFolder which) const;
    QString folderInHome(UserFolder which) const;
    QString programFilesDir() const { return programFiles_; }

    // The user's files, written, read and removed as theirs.
    UserFiles files() const { return UserFiles(home_, owner()); }

private:
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    QString name_;
    QString home_;
    QString shell_;
    QString documentsInHome_;
    QString programFiles_;
    QString error_;
};

} // namespace zentrova
