#pragma once

#include <QString>

namespace zentrova {

// The well-known folders the application needs from the desktop. On this
// platform they come from the XDG base directories; a Windows build maps the
// same fields onto its special folders.
struct PlatformFolders {
    QString localAppData; // per-user application data (XDG data home)
    QString documents;    // the user's documents folder
    QString programDir;   // folder of the running executable

    // The folders of the current user and process.
    static PlatformFolders system();
};

// Joins a folder and a name with exactly one separator between them.
QString joinPath(const QString& folder, const QString& name);

// The folder with a trailing separator, as the data folders are kept.
QString withTrailingSeparator(const QString& folder);

} // namespace zentrova
