#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace zentrova {

struct FileOwner {
    uid_t uid = 0;
    gid_t gid = 0;
};

struct UserFileResult {
    bool ok = false;
    QString error; // French, names the path and the reason
};

struct UserFileRead {
    bool ok = false;    // false: refused or unreadable, see error
    bool found = false; // ok and nothing at the name (or a folder on the way is missing)
    QByteArray bytes;
    QString error;
};

// Files that a program running as root writes in a user's folders, so that
// they belong to that user and no link the user planted sends a write, a
// removal or a read somewhere else (/etc, another user's folder).
//
// The base is a folder the user cannot replace: their home as the password
// database gives it (mapped through SystemPaths). Everything below it is the
// user's: no link below it is ever followed, and a folder on the way must
// belong to the user or to root. Paths given to the operations are relative
// to the base; an empty or absolute path, or one with a ".." component, is
// refused. Run as an ordinary user with that user as owner, the same
// operations behave the same way.
class UserFiles {
public:
    UserFiles(QString base, FileOwner owner);

    const QString& base() const { return base_; }
    FileOwner owner() const { return owner_; }

    // Each missing level is made with mode (exactly, whatever the umask) and
    // given to the owner; levels that exist keep theirs.
    UserFileResult makeFolder(const QString& relativePath, mode_t mode = 0755) const;
    // Writes the whole file under a temporary name in its folder, gives it to
    // the owner with mode, syncs it, then renames it over the name: a reader
    // sees the old file or the new one, never a part. A regular file or a
    // link at the name is replaced (the link is not followed); anything else
    // there is refused. Missing folders are made as makeFolder does (0755).
    UserFileResult writeFile(const QString& relativePath, const QByteArray& bytes, mode_t mode = 0644) const;
    // Unlinks a file or a link, never what a link points to. Nothing at the
    // name is not an error.
    UserFileResult removeFile(const QString& relativePath) const;
    // Reads a regular file that belongs to the owner or to root and holds at
    // most maxBytes; a link, a folder, a pipe or a device is refused.
    UserFileRead readFile(const QString& relativePath, qint64 maxBytes = 1 << 20) const;

    // For messages and logs; empty for a path the operations refuse.
    QString absolutePath(const QString& relativePath) const;

private:
    QString base_;
    FileOwner owner_;
};

} // namespace zentrova
