#pragma once

#include "system/DesktopEntry.h"
#include "system/UserFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace zentrova {

// A folder of the applications menu holding our shortcuts, for one user:
// each shortcut a .desktop file, the folder's name and icon a .directory
// file, and a menu file merged into the desktop's applications menu that
// puts the shortcuts in the folder.
struct MenuFolder {
    QString name; // shown in the menu; no "/"
    QString icon; // absolute path; empty: the desktop's default
    std::vector<DesktopEntry> entries;
};

struct MenuFile {
    QString relativePath; // from the user's home folder
    QByteArray bytes;
};

struct MenuFolderFiles {
    std::vector<MenuFile> files; // the shortcuts, then the folder, then the menu
    QString error;               // why none can be written; empty when they can
};

// The files of the folder, under the user's default XDG folders (a program
// running as root for the user does not know the user's XDG variables):
// .local/share/applications, .local/share/desktop-directories and
// .config/menus/applications-merged. File names are made from the names
// shown, as plain ASCII with our prefix, unique within the folder.
MenuFolderFiles menuFolderFiles(const MenuFolder& folder);

struct MenuWriteResult {
    // The absolute paths written, in order, for the uninstaller's list of
    // what to remove; on a failure, those written before it.
    QStringList written;
    QString error; // empty when every file is written
};

// Writes the folder's files in the user's home as the user's own (0644),
// the shortcuts first and the menu last, so the menu never names a file
// that is not there. Files of the same names are replaced.
MenuWriteResult writeMenuFolder(const UserFiles& home, const MenuFolder& folder);

// Removes the files a write listed: only those, and only under the home;
// a path elsewhere is refused and left alone. Goes on past a failure and
// returns the first; empty when every file is gone.
QString removeMenuFiles(const UserFiles& home, const QStringList& written);

} // namespace zentrova
