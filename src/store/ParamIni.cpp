/*
 * Reads and writes the connection settings in an INI file kept in the application data folder.
 * Reading fills in a default for each absent entry, which gives a local connection to a database
 * in that same folder, and evens out letter case; writing stores the values as given.
 */
#include "store/ParamIni.h"

#include "platform/IniFile.h"
#include "platform/PlatformFolders.h"

#include <QFile>

namespace zentrova {

namespace {
const QString kServer = QStringLiteral("SERVER");
const QString kDatabase = QStringLiteral("DATABASE");
const QString kProtocol = QStringLiteral("PROTOCOL");
const QString kName = QStringLiteral("NAME_OR_IP");
const QString kPath = QStringLiteral("PATH");
const QString kUser = QStringLiteral("USER");
} // namespace

QString ParamIni::filePath(const QString& applicationDataDir) { return joinPath(applicationDataDir, fileName()); }

bool ParamIni::exists(const QString& applicationDataDir) { return QFile::exists(filePath(applicationDataDir)); }

ParamIni ParamIni::read(const QString& applicationDataDir)
{
    const IniFile ini = IniFile::load(filePath(applicationDataDir));
    ParamIni p;
    // Lower case here is what protocolItem compares against, so LOCAL and Local both count as
    // local.
    p.protocol = ini.value(kServer, kProtocol, QStringLiteral("LOCAL")).toLower();
    p.server = ini.value(kServer, kName, QStringLiteral("127.0.0.1")).toLower();
    // The path keeps its case, since file names can depend on it.
    p.path = ini.value(kDatabase, kPath, joinPath(applicationDataDir, QStringLiteral("database.fdb")));
    p.user = ini.value(kDatabase, kUser, QStringLiteral("SYSDBA")).toUpper();
    return p;
}

bool ParamIni::write(const QString& applicationDataDir, const QString& protocolItem, const QString& server,
                     const QString& path, const QString& user)
{
    const QString file = filePath(applicationDataDir);
    // Loading first keeps the file's other entries when it is saved again.
    IniFile ini = IniFile::load(file);
    ini.setValue(kServer, kProtocol, protocolItem);
    ini.setValue(kServer, kName, server);
    ini.setValue(kDatabase, kPath, path);
    ini.setValue(kDatabase, kUser, user);
    return ini.save(file);
}

QString ParamIni::protocolItem() const
{
    // Any value but "local" reads as TCP/IP, an empty one included.
    return protocol == QLatin1String("local") ? QStringLiteral("LOCAL") : QStringLiteral("TCP/IP");
}

} // namespace zentrova
