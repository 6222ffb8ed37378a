// The tool stopped from outside while it works: by the signals a terminal,
// a session or a service manager sends, and by a kill. It is held at its
// attach by a server that takes the connection and never answers, inside
// the database client, whose own handlers once kept these signals from it.

#include "ToolRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

using namespace zentrova;

namespace {

class ToolStop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost)); }

    QString stalledDatabase() const
    {
        return QStringLiteral("127.0.0.1/%1:/nowhere/zentrova.fdb").arg(server.serverPort());
    }

    QString toolFolder() const { return scratch.path("home/.cache/zentrova/tool"); }

    QStringList runFolders() const
    {
        return QDir(toolFolder()).entryList({"work-*"}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    }

    // Starts the tool and waits until it sits in its attach.
    bool startHeld(QProcess& tool, const QStringList& args)
    {
        tool.setProcessEnvironment(test::homeEnvironment(scratch));
        tool.start(test::toolProgram(), args);
        if (!tool.waitForStarted(10000) || !server.waitForNewConnection(30000)) {
            ADD_FAILURE() << "the tool never reached the server: " << tool.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }

    test::Scratch scratch;
    QTcpServer server;
};

} // namespace

// Each signal ends the run at once, with the shell's status for it, and
// takes the run's folder (the weighing's grids, its picture, the logo) with
// it. While the run lives, the folder is the user's alone.
TEST_F(ToolStop, EachStopSignalEndsTheRunAndRemovesItsFolder)
{
    struct Case {
        QStringList args;
        int signo;
        int status;
    };
    const Case cases[] = {
        {{"report", "--database", stalledDatabase(), "7", scratch.path("out.pdf")}, SIGTERM, 143},
        {{"report", "--database", stalledDatabase(), "7"}, SIGINT, 130},
        {{"weighing", "show", "--database", stalledDatabase(), "7"}, SIGHUP, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + " / " + strsignal(c.signo));
        QProcess tool;
        if (!startHeld(tool, c.args))
            return;
        const QStringList held = runFolders();
        ASSERT_EQ(held.size(), 2) << held.join(' ').toStdString(); // the folder and its lock
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther;
        for (const QString& folder : {toolFolder(), toolFolder() + "/" + held[0]})
            EXPECT_EQ(QFile::permissions(folder) & others, QFile::Permissions()) << folder.toStdString();

        ASSERT_EQ(::kill(pid_t(tool.processId()), c.signo), 0);
        const bool ended = tool.waitForFinished(5000);
        if (!ended) {
            tool.kill();
            tool.waitForFinished();
        }
        EXPECT_TRUE(ended) << "still running after the signal";
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), c.status) << tool.readAllStandardError().toStdString();
        EXPECT_EQ(runFolders(), QStringList());
        EXPECT_FALSE(QFile::exists(scratch.path("out.pdf")));
        delete server.nextPendingConnection();
    }
}

// A kill leaves the run's folder; the next run of the tool removes it.
TEST_F(ToolStop, TheNextRunSweepsTheFolderOfAKilledRun)
{
    QProcess killed;
    ASSERT_TRUE(startHeld(killed, {"report", "--database", stalledDatabase(), "7"}));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(5000));
    ASSERT_EQ(runFolders().size(), 2);
    delete server.nextPendingConnection();

    // The next run removes it as it starts, and a run after that leaves
    // the folder of the one still alive.
    QProcess alive;
    ASSERT_TRUE(startHeld(alive, {"weighing", "show", "--database", stalledDatabase(), "7"}));
    const QString aliveFolder = QStringLiteral("work-%1-1").arg(alive.processId());
    EXPECT_EQ(runFolders(), QStringList({aliveFolder, aliveFolder + ".lock"}));
    const test::ToolRun next = test::runToolAtHome(scratch, {"calc"});
    EXPECT_EQ(next.exitCode, 1) << next.err.toStdString(); // no formula given
    EXPECT_EQ(runFolders(), QStringList({aliveFolder, aliveFolder + ".lock"}));

    alive.terminate();
    EXPECT_TRUE(alive.waitForFinished(5000));
    EXPECT_EQ(runFolders(), QStringList());
}
