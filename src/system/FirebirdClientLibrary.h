#pragma once

#include <QString>

namespace zentrova {

// The version the Firebird client library reports of itself, such as
// "3.0.11.33637"; empty when the library cannot be loaded or does not say.
// library is a file name searched as the dynamic loader searches, or a
// path. The library stays loaded: it does not support being unloaded.
QString firebirdClientLibraryVersion(const QString& library);

// The version in the text the library writes of itself. Since 3.0 the text
// opens with the InterBase version it stays compatible with, followed by
// Firebird's release and build, and ends with Firebird's own major and
// minor: "LI-V6.3.11.33637 Firebird 3.0" is 3.0.11.33637. Empty when the
// text holds no version.
QString firebirdVersionFromClientText(const QString& text);

} // namespace zentrova
