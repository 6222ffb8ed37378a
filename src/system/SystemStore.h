#pragma once

#include "system/InvokingUser.h"
#include "system/SystemPaths.h"
#include "system/UserFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova {

// The machine's settings, shared by every user, or those of the invoking user.
enum class StoreScope { Machine, User };

struct StoreResult {
    bool ok = false;
    QString error; // French, names the file and the reason
};

// Settings kept as keys holding named string values, in two scopes: the
// machine's in /etc/zentrova2/machine.ini (root's, 0644), the invoking
// user's in their ~/.config/zentrova2/user.ini (theirs, 0600, written as
// theirs even by root). A key is a path of names separated by backslashes
// ("\Software\Zentrova2.0"; backslashes at either end and doubled ones do
// not count); each key is one section of the file. Keys and value names
// compare ignoring case. Values are text: integers are kept as their
// decimal text. Any value, line breaks included, reads back as written.
//
// Each change reads the file, changes it and replaces it whole (a temporary
// file renamed over it), keeping every other line. A file that cannot be
// read safely (a link, another user's file) reads as empty and refuses
// changes, so nothing the user has is lost without a message.
class SystemStore {
public:
    SystemStore(const SystemPaths& paths, const InvokingUser& user);

    QString filePath(StoreScope scope) const;

    // Nothing when the key or the value is missing.
    std::optional<QString> read(StoreScope scope, const QString& key, const QString& name) const;
    // A key exists when it has a section, or a subkey has one.
    bool keyExists(StoreScope scope, const QString& key) const;
    QStringList valueNames(StoreScope scope, const QString& key) const;

    // Creates the key when it is missing.
    StoreResult write(StoreScope scope, const QString& key, const QString& name, const QString& value) const;
    // Removing what is not there succeeds.
    StoreResult removeValue(StoreScope scope, const QString& key, const QString& name) const;
    // The key and all its subkeys.
    StoreResult removeKey(StoreScope scope, const QString& key) const;

private:
    struct Place {
        UserFiles files;
        QString relativePath;
        mode_t mode;
    };
    Place place(StoreScope scope) const;

    UserFiles machine_;
    UserFiles user_;
};

} // namespace zentrova
