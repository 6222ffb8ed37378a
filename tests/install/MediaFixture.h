#pragma once

#include <QString>

namespace zentrova::test {

// A whole installation media in a folder: the tree's icons, settings files
// and policies, and small stand-ins for the programs and the database (what
// they hold is not the file steps' business). Every file is read-only, as
// on a disc. Empty when made, else what failed.
QString makeInstallMedia(const QString& folder);

// A media a real installation runs from: makeInstallMedia's, with the
// shipped database made as the build makes it, zentrova-install.ini naming
// the lookup account lookupUser, and, when installProgram is given, the
// built installer in place of its stand-in. Empty when made, else what
// failed.
QString makeRunnableMedia(const QString& folder, const QString& lookupUser, const QString& installProgram = {});

// A lookup account's name that no other run uses: prefix, this process,
// and a random number.
QString uniqueLookupName(const QString& prefix);

} // namespace zentrova::test
