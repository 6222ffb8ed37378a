#pragma once

#include "system/UserFiles.h"

#include <QString>

#include <sys/types.h>

namespace zentrova {

// Puts a copy of source at path, owned by owner with mode, as one rename:
// the bytes go to a new file beside the name (never following a link),
// which gets its owner and mode and reaches the disk before it takes the
// name. With keepPreviousAs set, a file already at the name keeps a second
// name beside it (a hard link: the old file itself, never absent). Only a
// regular file is replaced or kept. Returns why it failed, empty when the
// new file is in place; a failure leaves the old file and nothing else.
QString placeFileCopy(const QString& path, const QString& source, FileOwner owner, mode_t mode,
                      const QString& keepPreviousAs);

} // namespace zentrova
