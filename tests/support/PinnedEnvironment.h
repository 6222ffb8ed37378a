#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace zentrova::test {

// Every test binary runs on the offscreen platform, in a French locale and a
// fixed time zone, so that nothing depends on the machine's settings. Called
// before the application object exists.
inline void pinEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Paris");
    qputenv("LANG", "fr_FR.UTF-8");
    qputenv("LC_ALL", "fr_FR.UTF-8");
}

} // namespace zentrova::test
