#pragma once

#include "system/PackageManager.h"
#include "system/ServiceManager.h"

#include <QString>

namespace zentrova {

// Firebird's server as the init system knows it on Debian.
inline constexpr const char* kFirebirdService = "firebird3.0";

// Firebird's own folder on this machine's architecture.
QString debianFirebirdFolder();

// Where Debian puts Firebird 3.0. The packages own these paths, so they are
// not moved by ZENTROVA_SYSTEM_ROOT: detection always looks at the machine.
struct FirebirdLayout {
    QString serverPackage = QStringLiteral("firebird3.0-server");
    QString clientPackage = QStringLiteral("libfbclient2");
    QString serverProgram = QStringLiteral("/usr/sbin/firebird");
    // The server's own folder (configuration, plugins, messages).
    QString firebirdFolder = debianFirebirdFolder();
    QString clientLibrary = QStringLiteral("libfbclient.so.2");
};

// What the installer and the uninstaller know of the server.
struct FirebirdServerInfo {
    // The server package is installed and its program is on disk.
    bool found = false;
    QString firebirdFolder; // empty unless found
    QString serverFolder;   // the folder of the server program; empty unless found
    QString version;        // "3.0"; empty unless found
    QString packageVersion; // as the package database gives it
    QString failure;        // why the package database could not be read

    QString status() const { return found ? QStringLiteral("OK") : QStringLiteral("KO"); }
};

struct FirebirdClientInfo {
    bool packageInstalled = false;
    QString packageVersion;
    QString libraryVersion; // what the library reports, "3.0.11.33637"
    QString version;        // "3.0"; empty without a usable library
    QString failure;
};

FirebirdServerInfo Lit_FB_Server_Version(const PackageManager& packages, const FirebirdLayout& layout = {});
FirebirdClientInfo Lit_FB_Client(const PackageManager& packages, const FirebirdLayout& layout = {});
// The client's version text, from the library itself; empty when there is
// no client library.
QString Search_Version_FireBird(const FirebirdLayout& layout = {});
// Whether a version text is Firebird 3.0 or newer.
bool isSupportedFirebirdVersion(const QString& version);

// Installs the server, or the client library alone, the package tool's
// output going to log line by line.
PackageChange InstallFirebird(PackageManager& packages, bool clientOnly, const LogLine& log,
                              const FirebirdLayout& layout = {});
// Removes the server package; its configuration and databases stay.
PackageChange UninstallFirebird(PackageManager& packages, const LogLine& log, const FirebirdLayout& layout = {});

// The Firebird service, with the messages of the service steps; folder is
// the one named in the start message.
bool Start_IBServer(ServiceManager& services, const QString& folder);
bool IBServer_is_Register(ServiceManager& services);
bool IBServer_is_Running(ServiceManager& services);
bool Stop_IBServer(ServiceManager& services);

} // namespace zentrova
