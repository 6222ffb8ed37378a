#pragma once

#include "system/InvokingUser.h"
#include "system/PackageManager.h"
#include "system/SystemPaths.h"
#include "system/UserFiles.h"

#include <QDateTime>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace zentrova {

// The database file the media carries and the installation puts in place.
inline constexpr const char* kDatabaseFileName = "zentrova.fdb";

// Where the database goes and whose it is once there.
struct DatabaseTarget {
    QString folder; // as the user typed it: its case is kept
    FileOwner owner;
    mode_t mode = 0600;

    QString filePath() const;
};

// One workstation: the database is the user's own, open to them alone (the
// embedded engine checks no password, its permissions are what protects it).
DatabaseTarget oneWorkstationTarget(const QString& folder, const InvokingUser& user);
// The server component: the server's account owns it and its group may use
// it, as for the databases Debian's server keeps.
DatabaseTarget serverTarget(const QString& folder, FileOwner server);
// The server component's folder, within the server's own data folder.
QString defaultServerDatabaseFolder(const SystemPaths& paths);
// The server's account ("firebird"), when this machine has one.
std::optional<FileOwner> firebirdAccount();

// Makes the missing levels of the target's folder, each given to the
// target's owner. Returns why it could not, empty when the folder is there.
QString makeDatabaseFolder(const DatabaseTarget& target);

// Whether the database is to be copied into the folder: yes when none is
// there, else the user's answer to the overwrite question.
bool databaseToCopy(const QString& folder);

// The name under which an overwritten database is kept beside the new one.
QString databaseBackupName(const QDateTime& when);

struct DatabaseCopyRequest {
    QString mediaBaseFolder; // the media's folder holding the database
    DatabaseTarget target;
    QString sysdbaPassword;
    QString lookupUser;
    QDateTime now = QDateTime::currentDateTime(); // names the backup
};

// Copies the media's database to the target, prepared: the copy is made
// and prepared in a folder of the installer's own, then written beside its
// final name, given to its owner and renamed into place, so the name holds
// the old database or the new one whole, never a part. A database already
// there is first kept as a backup beside it (a second name of the same
// file), which the log names. Logs its steps; a failure is shown and
// answers false.
bool copyDatabase(const DatabaseCopyRequest& request, const LogLine& log);

} // namespace zentrova
