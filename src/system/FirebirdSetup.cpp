/*
 * Tells whether Firebird's server and client are present by setting what the package database says
 * against what is on disk or can be loaded, and passes installation, removal and service steps on
 * to the managers it is given. Package names and paths come from the layout, so detection and
 * installation look at the same ones. Nothing is kept between calls: each detection asks the
 * machine again.
 */
#include "system/FirebirdSetup.h"

#include "system/FirebirdClientLibrary.h"
#include "system/ServiceOperations.h"
#include "system/VersionNumber.h"

#include <QFileInfo>

namespace zentrova {

QString debianFirebirdFolder() { return QStringLiteral(ZENTROVA_FIREBIRD_ROOT); }

FirebirdServerInfo Lit_FB_Server_Version(const PackageManager& packages, const FirebirdLayout& layout)
{
    FirebirdServerInfo info;
    const PackageState server = packages.state(layout.serverPackage);
    // Filled before the presence test, so a caller can tell a package database that could not be
    // read from a server that is absent.
    info.failure = server.failure;
    info.packageVersion = server.version;
    // A package whose program was deleted is as good as absent.
    const QFileInfo program(layout.serverProgram);
    info.found = server.installed && program.isFile() && program.isExecutable();
    if (info.found) {
        info.serverFolder = program.absolutePath();
        // Checked apart from the program: the server can be found while this folder is missing,
        // and the field then stays empty.
        info.firebirdFolder = QFileInfo(layout.firebirdFolder).isDir() ? layout.firebirdFolder : QString();
        info.version = versionText(server.version);
    }
    return info;
}

FirebirdClientInfo Lit_FB_Client(const PackageManager& packages, const FirebirdLayout& layout)
{
    FirebirdClientInfo info;
    const PackageState client = packages.state(layout.clientPackage);
    info.packageInstalled = client.installed;
    info.packageVersion = client.version;
    info.failure = client.failure;
    // Asked whatever the package state, so a client library installed without the package still
    // gives a version.
    info.libraryVersion = firebirdClientLibraryVersion(layout.clientLibrary);
    info.version = versionText(info.libraryVersion);
    return info;
}

QString Search_Version_FireBird(const FirebirdLayout& layout)
{
    return versionText(firebirdClientLibraryVersion(layout.clientLibrary));
}

bool isSupportedFirebirdVersion(const QString& version)
{
    return versionAtLeast(version, QString::fromLatin1(kMinimumFirebirdVersion));
}

PackageChange InstallFirebird(PackageManager& packages, bool clientOnly, const LogLine& log,
                              const FirebirdLayout& layout)
{
    // Exactly one package is named to the package manager: the client's or the server's.
    return packages.install({clientOnly ? layout.clientPackage : layout.serverPackage}, log);
}

PackageChange UninstallFirebird(PackageManager& packages, const LogLine& log, const FirebirdLayout& layout)
{
    return packages.remove({layout.serverPackage}, log);
}

bool Start_IBServer(ServiceManager& services, const QString& folder)
{
    return Start_Service(services, QString::fromLatin1(kFirebirdService), folder);
}

bool IBServer_is_Register(ServiceManager& services)
{
    return Service_is_Register(services, QString::fromLatin1(kFirebirdService), false);
}

bool IBServer_is_Running(ServiceManager& services)
{
    return Service_is_Running(services, QString::fromLatin1(kFirebirdService), true);
}

bool Stop_IBServer(ServiceManager& services)
{
    return Stop_Service(services, QString::fromLatin1(kFirebirdService), true);
}

} // namespace zentrova
