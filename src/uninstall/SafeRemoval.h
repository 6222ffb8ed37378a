#pragma once

#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>

namespace zentrova {

// Where a program running as root may remove things: below one root (the
// system root the installation was written under) and never one of the
// folders a system or a user cannot do without, whatever a list of paths
// says. No path is ever walked through a link: each folder on the way is
// opened without following one, so a link planted anywhere on a path stops
// the removal there instead of sending it elsewhere.
class RemovalBounds {
public:
    // root: absolute, "/" for the machine itself. homesFolder: the folder
    // whose children are home folders ("/home", mapped).
    RemovalBounds(QString root, QString homesFolder, QStringList protectedPaths);

    // Why the path may not be touched; empty when it may.
    QString refusal(const QString& path) const;

    const QString& root() const { return root_; }

    // The folders of the system itself, as the machine names them.
    static QStringList systemFolders();

private:
    QString root_;
    QString homesFolder_;
    QStringList protected_;
};

enum class RemovalOutcome {
    Removed,
    Missing, // nothing at the name, or a folder on the way is gone
    Kept,    // a folder that is not empty
    Refused, // outside the bounds, a link on the way, or not what was expected
    Failed,  // the system refused the removal
};

struct RemovalResult {
    RemovalOutcome outcome = RemovalOutcome::Failed;
    QString reason; // French; empty when removed or missing
};

// Unlinks a file, or a link itself at that name (never what it points to).
// A folder at the name is refused.
RemovalResult removeListedFile(const RemovalBounds& bounds, const QString& path);
// Removes a folder when it is empty; a link at the name is unlinked.
RemovalResult removeListedFolder(const RemovalBounds& bounds, const QString& path);

// What a file must be for its removal to go on: given the descriptor of the
// file opened without following a link and its status, empty when it may be
// removed, else why not.
using FileCheck = std::function<QString(int fd, const struct stat& status)>;
// Unlinks the file at path when check accepts it, with the same walk as
// removeListedFile.
RemovalResult removeCheckedFile(const RemovalBounds& bounds, const QString& path, const FileCheck& check);

} // namespace zentrova
