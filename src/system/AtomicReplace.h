#pragma once

#include "system/UserFiles.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

#include <sys/types.h>

namespace zentrova {

struct ReplaceOptions {
    ReplaceOptions(mode_t newMode = 0644, QString previousName = {})
        : mode(newMode), keepPreviousAs(std::move(previousName))
    {
    }

    mode_t mode; // the new file's permissions, whatever the source's
    // A file name in the same folder under which the file being replaced
    // stays, as a hard link ("old_zentrova2"); an earlier file of that name
    // is replaced. Empty: the previous version is not kept.
    QString keepPreviousAs;
    // An earlier file under keepPreviousAs is never replaced: the
    // replacement is refused instead (a database's dated backup).
    bool earlierPreviousStays = false;
    // The new file's owner; unset, the one who runs the program.
    std::optional<FileOwner> owner;
};

// Puts a file in place (a program, a help file, an icon) so that at every
// moment the name holds either the old file whole or the new one whole:
// the new bytes go to a temporary file in the same folder, reach the disk,
// get their mode, and the temporary file is renamed over the name. A
// running program is replaced this way too: it keeps running from the old
// file, and the next start runs the new one.
//
// Only a regular file is replaced: a link, a folder or a device at the
// name (or at the previous version's name) is refused and left alone, never
// followed. A failure at any step leaves the old file, and no temporary
// file, behind. Returns why it failed; empty when the new file is in place.
QString replaceFileWithBytes(const QString& path, const QByteArray& bytes, const ReplaceOptions& options);

// The same, with the bytes of another regular file.
QString replaceFileWithCopy(const QString& path, const QString& source, const ReplaceOptions& options);

} // namespace zentrova
