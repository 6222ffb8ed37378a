#include "tools/DbCommands.h"

#include "platform/PlatformFolders.h"
#include "store/DatabaseDefinition.h"
#include "store/ParamIni.h"
#include "store/TDataModule1.h"

#include <QFile>
#include <QTextStream>

namespace zentrova::tool {

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// The creating account: Firebird's own ISC_USER and ISC_PASSWORD variables,
// so that no password appears on a command line.
QString creatorUser()
{
    const QString u = qEnvironmentVariable("ISC_USER");
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u.toUpper();
}

// Stores the standard weighing types, with the pictures and envelopes of the
// modele folder beside the programs.
int storeStandardTypes(const QString& name)
{
    TDataModule1 dm;
    dm.IBDatabase.setDatabaseName(name);
    dm.IBDatabase.setParams(creatorUser(), qEnvironmentVariable("ISC_PASSWORD"), QString());
    if (!dm.IBDatabase.open()) {
        err() << "zentrova-tool: " << dm.IBDatabase.lastError() << Qt::endl;
        return 1;
    }
    if (!dm.EnregTypePeseeDefaut(true)) {
        err() << "zentrova-tool: the standard weighing types could not be stored" << Qt::endl;
        return 1;
    }
    out() << "stored the standard weighing types from " << dm.ModeleDir << Qt::endl;
    return 0;
}

int create(const QString& name, bool standardTypes)
{
    const QString error = createDatabase(name, creatorUser(), qEnvironmentVariable("ISC_PASSWORD"));
    if (!error.isEmpty()) {
        err() << "zentrova-tool: " << error << Qt::endl;
        return 1;
    }
    out() << "created " << name << Qt::endl;
    return standardTypes ? storeStandardTypes(name) : 0;
}

// The first run on a workstation: a database of its own in the data folder,
// opened through the embedded engine, holding the standard weighing types,
// and a param.ini pointing at it.
int initDefault()
{
    TDataModule1 dm;
    if (ParamIni::exists(dm.ApplicationDataDir)) {
        out() << ParamIni::filePath(dm.ApplicationDataDir) << " exists: nothing to do" << Qt::endl;
        return 0;
    }
    const QString path = joinPath(dm.ApplicationDataDir, QStringLiteral("database.fdb"));
    if (!QFile::exists(path)) {
        const int rc = create(path, true);
        if (rc != 0)
            return rc;
        // The embedded engine checks no password: the file's permissions are
        // what keeps other accounts out.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!ParamIni::write(dm.ApplicationDataDir, QStringLiteral("LOCAL"), QStringLiteral("127.0.0.1"), path,
                         QStringLiteral("SYSDBA"))) {
        err() << "zentrova-tool: cannot write " << ParamIni::filePath(dm.ApplicationDataDir) << Qt::endl;
        return 1;
    }
    out() << "wrote " << ParamIni::filePath(dm.ApplicationDataDir) << Qt::endl;
    return 0;
}

} // namespace

int runDbCommand(const QStringList& args)
{
    if (args.size() == 2 && args[0] == QLatin1String("create"))
        return create(args[1], false);
    if (args.size() == 3 && args[0] == QLatin1String("create") && args[1] == QLatin1String("--standard-types"))
        return create(args[2], true);
    if (args.size() == 1 && args[0] == QLatin1String("init-default"))
        return initDefault();
    err() << "usage: zentrova-tool db create [--standard-types] PATH | zentrova-tool db init-default" << Qt::endl;
    return 2;
}

} // namespace zentrova::tool
