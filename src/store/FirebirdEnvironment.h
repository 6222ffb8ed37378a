#pragma once

#include <QString>

namespace zentrova {

// The embedded engine keeps its lock files in the folder named by
// FIREBIRD_LOCK. The system's lock folder belongs to the firebird group, so
// an ordinary user gets one of his own (under the user's cache folder) unless
// the variable is already set. Returns the folder in use.
QString ensureEmbeddedLockFolder();

} // namespace zentrova
