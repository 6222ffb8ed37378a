#pragma once

#include <QString>

namespace zentrova::test {

// A whole installation media in a folder: the tree's icons, settings files
// and policies, and small stand-ins for the programs and the database (what
// they hold is not the file steps' business). Every file is read-only, as
// on a disc. Empty when made, else what failed.
QString makeInstallMedia(const QString& folder);

} // namespace zentrova::test
