#include "tools/DbCommands.h"

#include "platform/PlatformFolders.h"
#include "store/DatabaseDefinition.h"
#include "store/DatabaseUpgrade.h"
#include "store/ParamIni.h"
#include "store/TDataModule1.h"
#include "tools/ToolAccount.h"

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

// A data module attached as the creating account.
bool attach(TDataModule1& dm, const QString& name)
{
    const QString error = attachAsToolUser(dm, name);
    if (!error.isEmpty()) {
        err() << "zentrova-tool: " << error << Qt::endl;
        return false;
    }
    return true;
}

// Stores the standard weighing types, with the pictures and envelopes of the
// modele folder beside the programs; the error, empty on success.
QString storeStandardTypes(const QString& name)
{
    TDataModule1 dm;
    const QString error = attachAsToolUser(dm, name);
    if (!error.isEmpty())
        return error;
    if (!dm.EnregTypePeseeDefaut(true))
        return QStringLiteral("the standard weighing types could not be stored");
    out() << "stored the standard weighing types from " << dm.ModeleDir << Qt::endl;
    return {};
}

// A few aircraft for a first look at the program: the database shipped on
// the installation media holds them, and the installer deletes them from
// the copy it puts in place.
QString storeSampleAircraft(const QString& name)
{
    TDataModule1 dm;
    const QString error = attachAsToolUser(dm, name);
    if (!error.isEmpty())
        return error;
    struct Sample {
        const char* immat;
        const char* type;
        const char* mtow;
    };
    for (const Sample& sample : {Sample{"F-GZEA", "DR400-120", "900"}, Sample{"F-GZEB", "TB10", "1150"},
                                 Sample{"F-GZEC", "PA28-181", "1157"}}) {
        TAvion a = dm.InitAvion();
        a.AVION_IMMAT = QString::fromLatin1(sample.immat);
        a.AVION_TYPE = QString::fromLatin1(sample.type);
        a.AVION_MTOW = QString::fromLatin1(sample.mtow);
        if (!dm.UpdateAvionById(a, QStringLiteral("INSERT")))
            return QStringLiteral("the sample aircraft %1 could not be stored: %2").arg(a.AVION_IMMAT, a.MSG);
    }
    out() << "stored 3 sample aircraft" << Qt::endl;
    return {};
}

int create(const QString& name, bool standardTypes, bool sampleAircraft = false)
{
    DatabaseCreation how;
    if (standardTypes && sampleAircraft)
        how.fill = [](const QString& path) {
            const QString error = storeStandardTypes(path);
            return error.isEmpty() ? storeSampleAircraft(path) : error;
        };
    else if (standardTypes)
        how.fill = storeStandardTypes;
    const QString error = createDatabase(name, toolUser(), toolPassword(), how);
    if (!error.isEmpty()) {
        err() << "zentrova-tool: " << error << Qt::endl;
        return 1;
    }
    out() << "created " << name << Qt::endl;
    return 0;
}

// The embedded engine checks no password: the file's permissions are what
// keeps other accounts out, from the moment the file exists.
bool keepToOwner(const QString& path)
{
    if (QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return true;
    err() << "zentrova-tool: cannot restrict " << path << " to its owner" << Qt::endl;
    return false;
}

// A database found without a param.ini is taken only when it opens and holds
// weighing types: a first run stopped half-way leaves one that does not.
bool isWholeFirstRunDatabase(const QString& path)
{
    TDataModule1 dm;
    if (!attach(dm, path))
        return false;
    bool trtok = false;
    const TTypePesee first = dm.GetTypePeseeById(QString(), -2, true, trtok);
    return trtok && !first.TYPEPESEE_ID.isEmpty();
}

// The first run on a workstation: a database of its own in the data folder,
// opened through the embedded engine, holding the standard weighing types,
// and a param.ini pointing at it. param.ini is written last, so that its
// presence means the run went through.
int initDefault()
{
    TDataModule1 dm;
    if (ParamIni::exists(dm.ApplicationDataDir)) {
        out() << ParamIni::filePath(dm.ApplicationDataDir) << " exists: nothing to do" << Qt::endl;
        return 0;
    }
    const QString path = joinPath(dm.ApplicationDataDir, QStringLiteral("database.fdb"));
    if (!QFile::exists(path)) {
        // Nothing is left under that name unless it holds the standard set:
        // a run that stops half-way leaves the next one a clean start.
        DatabaseCreation how;
        how.ownerOnly = true;
        how.fill = storeStandardTypes;
        const QString error = createDatabase(path, toolUser(), toolPassword(), how);
        if (!error.isEmpty()) {
            err() << "zentrova-tool: " << error << Qt::endl;
            err() << "zentrova-tool: the first run did not finish; nothing was left at " << path << Qt::endl;
            return 1;
        }
        out() << "created " << path << Qt::endl;
    } else {
        if (!keepToOwner(path))
            return 1;
        if (!isWholeFirstRunDatabase(path)) {
            err() << "zentrova-tool: " << path
                  << " holds no weighing types: an earlier first run did not finish. Remove it and run again."
                  << Qt::endl;
            return 1;
        }
    }
    if (!ParamIni::write(dm.ApplicationDataDir, QStringLiteral("LOCAL"), QStringLiteral("127.0.0.1"), path,
                         QStringLiteral("SYSDBA"))) {
        err() << "zentrova-tool: cannot write " << ParamIni::filePath(dm.ApplicationDataDir) << Qt::endl;
        return 1;
    }
    out() << "wrote " << ParamIni::filePath(dm.ApplicationDataDir) << Qt::endl;
    return 0;
}

// A database made by an earlier version, brought up to date as the tool's
// account (its owner or an administrator).
int upgrade(const QString& name)
{
    TDataModule1 dm;
    if (!attach(dm, name))
        return 1;
    const UpgradeResult result = upgradeDatabase(dm.IBDatabase);
    dm.closeConnection();
    for (const QString& line : result.done)
        out() << name << ": " << line << Qt::endl;
    if (!result) {
        err() << "zentrova-tool: " << name << ": " << result.error.simplified() << Qt::endl;
        return 1;
    }
    if (result.done.isEmpty())
        out() << name << ": up to date, nothing to do" << Qt::endl;
    return 0;
}

} // namespace

int runDbCommand(const QStringList& args)
{
    if (args.size() == 2 && args[0] == QLatin1String("create"))
        return create(args[1], false);
    if (args.size() == 3 && args[0] == QLatin1String("create") && args[1] == QLatin1String("--standard-types"))
        return create(args[2], true);
    if (args.size() == 4 && args[0] == QLatin1String("create") && args[1] == QLatin1String("--standard-types") &&
        args[2] == QLatin1String("--sample-aircraft"))
        return create(args[3], true, true);
    if (args.size() == 1 && args[0] == QLatin1String("init-default"))
        return initDefault();
    if (args.size() == 1 && args[0] == QLatin1String("upgrade"))
        return upgrade(userDatabase());
    if (args.size() == 3 && args[0] == QLatin1String("upgrade") && args[1] == QLatin1String("--database") &&
        !args[2].isEmpty())
        return upgrade(args[2]);
    err()
        << "usage: zentrova-tool db create [--standard-types [--sample-aircraft]] PATH | zentrova-tool db init-default"
        << " | zentrova-tool db upgrade [--database PATH]" << Qt::endl;
    return 2;
}

} // namespace zentrova::tool
