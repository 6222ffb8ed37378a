#include "ToolRun.h"
#include "store/ParamIni.h"
#include "store/StandardTypes.h"
#include "store/standard/StandardTypeTable.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace zentrova;

using test::ToolRun;

namespace {

ToolRun tool(const test::Scratch& scratch, const QStringList& args) { return test::runToolAtHome(scratch, args); }

} // namespace

TEST(ZentrovaTool, InitDefaultMakesTheFirstRunDatabaseOnce)
{
    test::Scratch scratch;
    const QString data = scratch.path("home/.local/share/zentrova2");
    const QString db = data + "/database.fdb";

    const ToolRun first = tool(scratch, {"db", "init-default"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_TRUE(QFile::exists(db));
    EXPECT_EQ(QFile::permissions(db) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    const ParamIni ini = ParamIni::read(data);
    EXPECT_EQ(ini.protocolItem(), "LOCAL");
    EXPECT_EQ(ini.server, "127.0.0.1");
    EXPECT_EQ(ini.path, db);
    EXPECT_EQ(ini.user, "SYSDBA");
    EXPECT_EQ(test::adminScalar(db, "SELECT COUNT(*) FROM TBTYPEPESEE"), 10); // the standard set is in
    // the engine's lock files went to a folder of the user's own
    EXPECT_TRUE(QFile::exists(scratch.path("home/.cache/zentrova/firebird-lock")));

    // an existing param.ini is left alone, wherever it points
    ASSERT_TRUE(ParamIni::write(data, "TCP/IP", "srv", "/elsewhere.fdb", "MARC"));
    const QByteArray before = test::readFile(ParamIni::filePath(data));
    const ToolRun again = tool(scratch, {"db", "init-default"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(test::readFile(ParamIni::filePath(data)), before);
}

// A first run that cannot store the standard set leaves nothing behind, and
// a database that such a run left earlier is reported, not taken.
TEST(ZentrovaTool, InitDefaultNeverAcceptsAHalfMadeFirstRun)
{
    test::Scratch scratch;
    const QString data = scratch.path("home/.local/share/zentrova2");
    const QString db = data + "/database.fdb";
    const QFile::Permissions toOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;

    // A copy of the tool whose modele folder has a folder where an envelope
    // file should be.
    const QString program = scratch.path("program/zentrova-tool");
    QDir().mkpath(scratch.path("program/modele"));
    ASSERT_TRUE(QFile::copy(test::toolProgram(), program));
    const QDir shipped(ZENTROVA_MODELE_DIR);
    for (const QString& name : shipped.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), scratch.path("program/modele/" + name)));
    QString envelope;
    for (const TTypePesee& t : standardWeighingTypes(scratch.path("program/modele/")))
        if (envelope.isEmpty())
            envelope = t.TYPEPESEE_GRID_EVELOP;
    ASSERT_FALSE(envelope.isEmpty());
    ASSERT_TRUE(QFile::remove(envelope));
    ASSERT_TRUE(QDir().mkpath(envelope));

    const test::ToolRun failed = test::runToolAtHome(scratch, {"db", "init-default"}, program);
    EXPECT_EQ(failed.exitCode, 1) << failed.out.toStdString();
    EXPECT_FALSE(QFile::exists(db));
    EXPECT_FALSE(ParamIni::exists(data));

    // The definition without the standard set, readable by the group, as an
    // interrupted run leaves it.
    QDir().mkpath(data);
    test::createEmbeddedDatabase(scratch, "home/.local/share/zentrova2/database.fdb");
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    const ToolRun refused = tool(scratch, {"db", "init-default"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("holds no weighing types")) << refused.err.toStdString();
    EXPECT_FALSE(ParamIni::exists(data));
    EXPECT_EQ(QFile::permissions(db) & toOthers, QFile::Permissions());

    // Removed as the message says, the next run goes through.
    ASSERT_TRUE(QFile::remove(db));
    const ToolRun made = tool(scratch, {"db", "init-default"});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(ParamIni::exists(data));
}

TEST(ZentrovaTool, CreateMakesADatabaseAndReportsFailures)
{
    test::Scratch scratch;
    const ToolRun made = tool(scratch, {"db", "create", scratch.path("new.fdb")});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFile::exists(scratch.path("new.fdb")));
    EXPECT_EQ(test::runAsAdmin(scratch.path("new.fdb"), {"INSERT INTO TBAVION (AVION_ID) VALUES (1)"}), "");

    // with the standard set: every type, picture and envelope of the table stored
    const ToolRun standard = tool(scratch, {"db", "create", "--standard-types", scratch.path("std.fdb")});
    ASSERT_EQ(standard.exitCode, 0) << standard.err.toStdString();
    int pictures = 0, envelopes = 0;
    for (const StandardType& t : standardTypeTable()) {
        pictures += t.picture.has_value();
        envelopes += t.envelope.has_value();
    }
    const QList<QStringList> stored{
        {QString::number(standardTypeTable().size()), QString::number(pictures), QString::number(envelopes), "1"}};
    EXPECT_EQ(test::adminRows(scratch.path("std.fdb"),
                              "SELECT COUNT(*), COUNT(TYPEPESEE_IMAGE), "
                              "COUNT(TYPEPESEE_GRID_EVELOP), MIN(TYPEPESEE_ID) FROM TBTYPEPESEE"),
              stored);

    const ToolRun twice = tool(scratch, {"db", "create", scratch.path("new.fdb")});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.err.contains("new.fdb"));

    const ToolRun usage = tool(scratch, {"db"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.startsWith("usage:"));
}

// A creation killed at any moment leaves the name free, or a whole
// database under it: never one the next creation refuses, nor one missing
// part of its definition or of the standard set. The moments are spread
// over the time a whole creation takes here.
TEST(ZentrovaTool, CreateKilledAtAnyMomentLeavesNothingHalfMade)
{
    test::Scratch scratch;
    QElapsedTimer whole;
    whole.start();
    ASSERT_EQ(tool(scratch, {"db", "create", "--standard-types", scratch.path("whole.fdb")}).exitCode, 0);
    const qint64 took = whole.elapsed();

    const QList<QStringList> complete{{"10"}};
    const QFile::Permissions toOthers =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    int leftFree = 0;
    for (const double at : {0.02, 0.1, 0.25, 0.45, 0.7, 0.95}) {
        const QString db = scratch.path(QStringLiteral("killed-%1.fdb").arg(at));
        SCOPED_TRACE(db.toStdString());
        QProcess run;
        run.setProcessEnvironment(test::homeEnvironment(scratch));
        run.start(test::toolProgram(), {"db", "create", "--standard-types", db});
        ASSERT_TRUE(run.waitForStarted());
        QThread::msleep(qint64(at * double(took)));
        run.kill();
        ASSERT_TRUE(run.waitForFinished(10000));
        // What it left out of sight was no one else's to read meanwhile.
        for (const QFileInfo& left : QDir(scratch.path()).entryInfoList({QFileInfo(db).fileName() + ".creating"}))
            EXPECT_EQ(left.permissions() & toOthers, QFile::Permissions()) << left.filePath().toStdString();

        if (QFile::exists(db)) {
            EXPECT_EQ(test::adminRows(db, "SELECT COUNT(*) FROM TBTYPEPESEE"), complete);
            continue;
        }
        ++leftFree;
        const ToolRun again = tool(scratch, {"db", "create", "--standard-types", db});
        ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
        EXPECT_EQ(test::adminRows(db, "SELECT COUNT(*) FROM TBTYPEPESEE"), complete);
        // and what the killed run left beside it went with that
        EXPECT_EQ(QDir(scratch.path()).entryList({QFileInfo(db).fileName() + "?*"}), QStringList());
    }
    EXPECT_GT(leftFree, 0) << "every run finished before its kill";

    // Stopped in order, it removes its draft itself.
    const QString db = scratch.path("stopped.fdb");
    QProcess run;
    run.setProcessEnvironment(test::homeEnvironment(scratch));
    run.start(test::toolProgram(), {"db", "create", "--standard-types", db});
    ASSERT_TRUE(run.waitForStarted());
    QThread::msleep(took / 3);
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(10000));
    if (run.exitCode() == 143) {
        EXPECT_FALSE(QFile::exists(db));
        EXPECT_EQ(QDir(scratch.path()).entryList({"stopped.fdb*"}), QStringList());
    }
}

// A database made before the scale parameters' one-row index, as earlier
// versions made it, takes the index once; an up-to-date database is left as
// it is; one whose parameters the index would refuse is left as it is too,
// with what to do.
TEST(ZentrovaTool, UpgradeGivesAnEarlierDatabaseWhatItLacksOnce)
{
    test::Scratch scratch;
    const QString db = test::createEmbeddedDatabase(scratch, "old.fdb");
    const QString indexed = "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'TBPARAM_ONE_ROW'";
    ASSERT_EQ(test::runAsAdmin(db, {"DROP INDEX TBPARAM_ONE_ROW",
                                    "INSERT INTO TBPARAM (BAL_TYPE, BAL_SN) VALUES ('Balance', 'SN-1')"}),
              "");
    ASSERT_EQ(test::adminScalar(db, indexed), 0);

    const ToolRun upgraded = tool(scratch, {"db", "upgrade", "--database", db});
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_EQ(upgraded.out, db + ": added TBPARAM_ONE_ROW, the scale parameters' one-row index\n");
    EXPECT_EQ(test::adminScalar(db, indexed), 1);
    EXPECT_FALSE(test::runAsAdmin(db, {"INSERT INTO TBPARAM (BAL_TYPE) VALUES ('second')"}).isEmpty());
    EXPECT_EQ(test::adminRows(db, "SELECT BAL_TYPE, BAL_SN FROM TBPARAM"), (QList<QStringList>{{"Balance", "SN-1"}}));

    for (const QString& current : {db, test::createEmbeddedDatabase(scratch, "new.fdb")}) {
        const ToolRun again = tool(scratch, {"db", "upgrade", "--database", current});
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        EXPECT_EQ(again.out, current + ": up to date, nothing to do\n");
    }

    const QString twoRows = test::createEmbeddedDatabase(scratch, "two.fdb");
    ASSERT_EQ(test::runAsAdmin(twoRows, {"DROP INDEX TBPARAM_ONE_ROW", "INSERT INTO TBPARAM (BAL_TYPE) VALUES ('A')",
                                         "INSERT INTO TBPARAM (BAL_TYPE) VALUES ('B')"}),
              "");
    const ToolRun refused = tool(scratch, {"db", "upgrade", "--database", twoRows});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.contains("TBPARAM holds 2 rows")) << refused.err.toStdString();
    EXPECT_EQ(test::adminScalar(twoRows, indexed), 0);
    EXPECT_EQ(test::adminScalar(twoRows, "SELECT COUNT(*) FROM TBPARAM"), 2);

    const ToolRun missing = tool(scratch, {"db", "upgrade", "--database", scratch.path("none.fdb")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("none.fdb")) << missing.err.toStdString();
    const ToolRun usage = tool(scratch, {"db", "upgrade", "--database"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("db upgrade [--database PATH]")) << usage.err.toStdString();
}

// Without --database, the database of the user's param.ini.
TEST(ZentrovaTool, UpgradeTakesTheDatabaseOfParamIniByDefault)
{
    test::Scratch scratch;
    const ToolRun made = tool(scratch, {"db", "init-default"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString db = scratch.path("home/.local/share/zentrova2/database.fdb");
    ASSERT_EQ(test::runAsAdmin(db, {"DROP INDEX TBPARAM_ONE_ROW"}), "");

    const ToolRun upgraded = tool(scratch, {"db", "upgrade"});
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_EQ(upgraded.out, db + ": added TBPARAM_ONE_ROW, the scale parameters' one-row index\n");
    EXPECT_EQ(test::adminScalar(db, "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'TBPARAM_ONE_ROW'"), 1);
}
