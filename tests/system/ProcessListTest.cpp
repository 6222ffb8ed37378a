/*
 * Checks that a running program is found by its file name. Each test starts two copies of sleep,
 * one with a short name and one with a name longer than the kernel keeps. The first test asks from
 * this account, the second through a probe program run as an account without rights.
 */
#include "system/ProcessList.h"

#include <gtest/gtest.h>

#include "support/ScratchFiles.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace zentrova {
namespace {

// Copies of sleep under names no other process has.
class ProcessListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.openToAll();
        for (const QString& name : {shortName, longName}) {
            ASSERT_TRUE(QFile::copy("/bin/sleep", scratch.path(name)));
            auto& p = name == shortName ? shortRun : longRun;
            p.start(scratch.path(name), {"30"});
            // Waits until the program has been started, so that the checks do not run ahead of it.
            ASSERT_TRUE(p.waitForStarted());
        }
    }
    void TearDown() override
    {
        // Runs even when SetUp or a test stopped early. Killing a process that has already ended
        // does nothing.
        for (QProcess* p : {&shortRun, &longRun}) {
            p->kill();
            p->waitForFinished();
        }
    }

    test::Scratch scratch;
    const QString shortName = QStringLiteral("zv%1").arg(::getpid());
    // Its first 15 bytes end before the process id, so cutting there gives a different name that
    // is still known.
    const QString longName = QStringLiteral("zentrova-sleeper-%1-long").arg(::getpid());
    QProcess shortRun;
    QProcess longRun;
};

TEST_F(ProcessListTest, KnowsAProgramByItsExactFileName)
{
    struct Case {
        QString name;
        bool running;
    };
    // The name cut to 15 bytes must not match here, because this account can read the full one.
    const Case cases[] = {
        {shortName, true},
        {longName, true},
        {shortName.toUpper(), false},
        {shortName.left(shortName.size() - 1), false},
        {shortName + "x", false},
        {longName.left(15), false},
        {scratch.path(shortName), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessList::isRunning(c.name), c.running) << c.name.toStdString();

    // Removed while it runs, the program still runs.
    ASSERT_TRUE(QFile::remove(scratch.path(longName)));
    // The kernel now adds " (deleted)" to the process's exe link, and the name must match all the
    // same.
    EXPECT_TRUE(ProcessList::isRunning(longName));

    shortRun.kill();
    // Until it is waited for, a killed process stays in the process table.
    ASSERT_TRUE(shortRun.waitForFinished());
    EXPECT_FALSE(ProcessList::isRunning(shortName));
}

// Another account cannot read which program root's processes run; it knows
// them by the name the kernel keeps, cut to 15 bytes.
TEST_F(ProcessListTest, AnotherAccountKnowsRootsProgramsByTheirShortName)
{
    struct Case {
        QString name;
        int status;
    };
    const Case cases[] = {
        {shortName, 0},
        {longName, 0},
        {longName.left(15), 0},
        {shortName + "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QProcess probe;
        // Changing to another user and group takes root's rights.
        probe.start("setpriv",
                    {"--reuid=65534", "--regid=65534", "--clear-groups", "--", ZENTROVA_PROCESSLIST_PROBE, c.name});
        ASSERT_TRUE(probe.waitForFinished());
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), c.status) << probe.readAllStandardError().toStdString();
    }
}

} // namespace
} // namespace zentrova
