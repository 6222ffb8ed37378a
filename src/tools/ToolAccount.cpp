/*
 * Gathers the account, password and default database the tool's commands attach with, from the
 * environment and the application's own settings, and opens a data module's database with them.
 */
#include "tools/ToolAccount.h"

#include "platform/PlatformFolders.h"
#include "store/FbDatabase.h"
#include "store/ParamIni.h"
#include "store/TDataModule1.h"

namespace zentrova::tool {

QString toolUser()
{
    // A variable set to nothing counts as unset, and a name is upper-cased: sysdba becomes SYSDBA.
    const QString u = qEnvironmentVariable("ISC_USER");
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u.toUpper();
}

QString toolPassword() { return qEnvironmentVariable("ISC_PASSWORD"); }

QString userDatabase()
{
    const ParamIni ini = ParamIni::read(chooseApplicationDataDir(PlatformFolders::system().localAppData));
    return databaseNameFor(ini.protocol, ini.server, ini.path);
}

QString attachAsToolUser(TDataModule1& dm, const QString& name, const QString& role)
{
    dm.IBDatabase.setDatabaseName(name);
    dm.IBDatabase.setParams(toolUser(), toolPassword(), role);
    return dm.IBDatabase.open() ? QString() : dm.IBDatabase.lastError();
}

} // namespace zentrova::tool
