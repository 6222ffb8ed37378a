/*
 * Collects what an installation made and merges it with the list left by earlier ones. Entries
 * gather in memory without duplicates; write() then reads the old file, appends what is new and
 * replaces the file. Reading and writing go through the same root-based UserFiles, so the path is
 * given relative to "/".
 */
#include "install/InstallManifest.h"

#include "system/UserFiles.h"

#include <unistd.h>

namespace zentrova {

namespace {

const QString kRelativePath = QStringLiteral("etc/zentrova2/install-manifest");
const QString kHeader = QStringLiteral("# Zentrova 2.0 : ce que le programme d'installation a mis en place");

UserFiles rootFiles(const SystemPaths& paths)
{
    // Files belong to the effective user and group of the running process, and map() applies the
    // scratch root if one is in use.
    return UserFiles(paths.map(QStringLiteral("/")), {::geteuid(), ::getegid()});
}

// "root" is not among the kinds, so the root line, like the header, is dropped on reading and made
// afresh by write().
bool isEntry(const QStringList& fields)
{
    static const QStringList kinds = {QStringLiteral("folder"), QStringLiteral("file"), QStringLiteral("menu"),
                                      QStringLiteral("key"), QStringLiteral("value")};
    return fields.size() >= 2 && kinds.contains(fields[0]) && !fields[1].isEmpty();
}

} // namespace

QString InstallManifest::path(const SystemPaths& paths) { return rootFiles(paths).absolutePath(kRelativePath); }

void InstallManifest::add(const QStringList& entry)
{
    if (!entries_.contains(entry))
        entries_ << entry;
}

QList<QStringList> InstallManifest::parse(const QByteArray& text)
{
    QList<QStringList> entries;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (isEntry(fields) && !entries.contains(fields))
            entries << fields;
    }
    return entries;
}

QString InstallManifest::write(const SystemPaths& paths) const
{
    const UserFiles files = rootFiles(paths);
    const UserFileRead previous = files.readFile(kRelativePath);
    // Stopping here keeps the old file: writing after a failed read would lose the entries of
    // earlier installations.
    if (!previous.ok)
        return previous.error;
    QList<QStringList> all = parse(previous.bytes);
    // New entries alone need the check below, as the earlier ones were already split at tabs and
    // line ends. A refusal returns before anything is written.
    for (const QStringList& entry : entries_) {
        // A tab or a line end in a name would make the uninstaller read
        // another path than the one made.
        for (const QString& field : entry)
            if (field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\n')))
                return QStringLiteral("Chemin refusé dans la liste de l'installation : « %1 »").arg(field);
        if (!all.contains(entry))
            all << entry;
    }
    // Without redirection this second line is "root", a tab, then "/".
    QStringList lines = {kHeader, QStringLiteral("root\t") + (paths.isRedirected() ? paths.root() : "/")};
    for (const QStringList& entry : all)
        lines << entry.join(QLatin1Char('\t'));
    const UserFileResult written = files.writeFile(kRelativePath, (lines.join('\n') + '\n').toUtf8());
    return written.ok ? QString() : written.error;
}

} // namespace zentrova
