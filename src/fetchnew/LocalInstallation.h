#pragma once

#include "fetchnew/FetchnewContext.h"
#include "system/SystemStore.h"

#include <QString>

namespace zentrova {

// A value of a key of the system store: the invoking user's first, then the
// machine's. Run as root (elevated), the machine's only: a user must not
// steer where root writes. Empty when missing, or the placeholder
// "XXXXXXXXXX" when empty is not allowed.
QString Lecture_Reg(const SystemStore& store, const QString& key, const QString& name, bool emptyAllowed,
                    bool elevated);

struct LocalFolderCheck {
    bool ok = false;
    QString folder; // the installation folder as read, shown as "Installé dans"
};

// Finds the installation folder named by the settings' store key, checks it
// is there and, when a help file is kept up to date, makes its "media"
// folder. Each failure is told in a warning. Run as root, the folder must be
// root's and writable by no one else, since root will write into it.
LocalFolderCheck Verif_Dossier_Local(const FetchnewSettings& settings, const SystemStore& store, bool elevated);

// The process runs with root's rights.
bool runningElevated();

} // namespace zentrova
