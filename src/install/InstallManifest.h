#pragma once

#include "system/SystemPaths.h"
#include "system/SystemStore.h"

#include <QString>
#include <QStringList>

namespace zentrova {

// Every path the installer made or replaced, and every store value it
// wrote, kept root's beside the machine's settings so that the uninstaller
// removes exactly those and nothing else. Paths are absolute, as they lie
// on disk (under the scratch root when there is one, recorded at the top).
//
// Lines, one entry each, fields separated by a tab:
//   root    <root>
//   folder  <path>          a folder the installer made
//   file    <path>          a file it wrote or replaced
//   menu    <path>          a menu file in the user's home
//   key     <scope> <key>   a store key it made
//   value   <scope> <key> <name>
class InstallManifest {
public:
    static QString path(const SystemPaths& paths);

    void addFolder(const QString& path) { add({QStringLiteral("folder"), path}); }
    void addFile(const QString& path) { add({QStringLiteral("file"), path}); }
    void addMenuFile(const QString& path) { add({QStringLiteral("menu"), path}); }
    void addStoreKey(StoreScope scope, const QString& key) { add({QStringLiteral("key"), scopeName(scope), key}); }
    void addStoreValue(StoreScope scope, const QString& key, const QString& name)
    {
        add({QStringLiteral("value"), scopeName(scope), key, name});
    }

    // The entries, each as its fields, in the order they were added.
    const QList<QStringList>& entries() const { return entries_; }

    // Writes the manifest over the previous one, keeping that one's entries
    // first: what an earlier installation made is still the installation's,
    // so running the installer again lists the same paths. Empty when
    // written, else why not.
    QString write(const SystemPaths& paths) const;

    // The entries of the text of a manifest; lines that are not entries are
    // left out.
    static QList<QStringList> parse(const QByteArray& text);

private:
    static QString scopeName(StoreScope scope)
    {
        return scope == StoreScope::Machine ? QStringLiteral("machine") : QStringLiteral("user");
    }
    void add(const QStringList& entry);

    QList<QStringList> entries_;
};

} // namespace zentrova
