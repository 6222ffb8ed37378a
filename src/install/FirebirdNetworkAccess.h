#pragma once

#include "system/PackageManager.h"
#include "system/ServiceManager.h"
#include "system/SystemPaths.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zentrova {

// The server's configuration file.
QString firebirdConfPath(const SystemPaths& paths);

// firebird.conf with every active RemoteBindAddress line made empty (the
// server then listens on every interface), or such a line added when none
// is active. changed says whether the text differs.
QByteArray withRemoteBindAddressEmpty(const QByteArray& conf, bool& changed);

struct NetworkAccessResult {
    bool ok = false;
    bool changed = false; // the file was rewritten and the server restarted
    QString previousCopy; // the previous file's copy, when rewritten
    QString error;
};

// Debian's server answers on this machine only; a server component must
// answer the workstations. Rewrites firebird.conf when needed (its previous
// version kept beside it), then restarts the server so it listens anew.
NetworkAccessResult openFirebirdToNetwork(const SystemPaths& paths, ServiceManager& services, const LogLine& log,
                                          const QDateTime& now = QDateTime::currentDateTime());

} // namespace zentrova
