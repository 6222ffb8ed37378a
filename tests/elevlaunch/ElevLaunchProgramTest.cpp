// The real launcher, started as a desktop shortcut starts it: as a person
// who is not root, so that it asks pkexec (a fake, first on PATH, which
// records what it was asked and then runs the program or refuses); or as
// root, who needs no pkexec.

#include <gtest/gtest.h>

#include "support/RecordingStub.h"
#include "support/ScratchFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace zentrova {
namespace {

using test::StubRecord;
using test::waitStubRecord;

constexpr int kNobody = 65534;
// Long enough for a launcher that wrongly ended to be seen ended.
constexpr int kStaysOpenMs = 1000;

class ElevLaunchProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.openToAll();
        for (const char* folder : {"bin", "Mes programmes", "home"}) {
            ASSERT_TRUE(QDir().mkpath(scratch.path(folder)));
            QFile::setPermissions(scratch.path(folder), QFile::Permissions(0x7777));
        }
        test::writeRecordingStub(stub);
    }
    void TearDown() override
    {
        launcher.kill();
        launcher.waitForFinished();
    }

    void fakePkexec(const QString& then) { test::writeRecordingStub(pkexec, then); }

    // The launcher in the programs' folder, as root or as nobody.
    void start(const QStringList& arguments, bool asRoot = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", scratch.path("bin") + ":" + env.value("PATH"));
        env.insert("HOME", scratch.path("home"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("XDG_RUNTIME_DIR");
        env.remove("ZENTROVA_REPORT_SHOWN");
        launcher.setProcessEnvironment(env);
        launcher.setWorkingDirectory(scratch.path("Mes programmes"));
        if (asRoot) {
            launcher.start(ELEVLAUNCH_PROGRAM, arguments);
        } else {
            launcher.start("setpriv",
                           QStringList{"--reuid=" + QString::number(kNobody), "--regid=" + QString::number(kNobody),
                                       "--clear-groups", "--", ELEVLAUNCH_PROGRAM} +
                               arguments);
        }
        ASSERT_TRUE(launcher.waitForStarted());
    }

    // The launcher ended by itself, successfully.
    void expectEnded()
    {
        EXPECT_TRUE(launcher.waitForFinished(60000)) << "the launcher stayed open";
        EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    }

    void expectStillOpen()
    {
        EXPECT_FALSE(launcher.waitForFinished(kStaysOpenMs))
            << "the launcher ended: " << launcher.readAllStandardError().toStdString();
    }

    test::Scratch scratch;
    const QString pkexec = scratch.path("bin/pkexec");
    const QString stub = scratch.path("Mes programmes/stub");
    QProcess launcher;
};

TEST_F(ElevLaunchProgramTest, ArgumentsReachTheProgramThroughPkexecExactlyAsGiven)
{
    struct Case {
        QString program;
        QStringList given;
        QStringList passed;
    };
    const Case cases[] = {
        {"stub",
         {"a b", "\"quoted\"", "$HOME", "x; rm -rf /", "C:\\dossier\\", "100%", "Émile ✈ 東京", "two\nlines"},
         {"a b", "\"quoted\"", "$HOME", "x; rm -rf /", "C:\\dossier\\", "100%", "Émile ✈ 東京", "two\nlines"}},
        // Blank arguments are left out.
        {"stub", {"first", "", "   ", "last"}, {"first", "last"}},
        {"\"" + stub + "\"", {}, {}},
        // Options of the toolkit are the program's too.
        {"stub",
         {"-platform", "nowhere", "-style", "x", "-reverse"},
         {"-platform", "nowhere", "-style", "x", "-reverse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.join('|').toStdString());
        QFile::remove(pkexec + ".record");
        QFile::remove(stub + ".record");
        fakePkexec("exec \"$@\"");
        start(QStringList{c.program} + c.given);
        expectEnded();
        const std::optional<StubRecord> asked = waitStubRecord(pkexec);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->uid, QString::number(kNobody));
        EXPECT_EQ(asked->arguments, QStringList{stub} + c.passed);
        const std::optional<StubRecord> ran = waitStubRecord(stub);
        ASSERT_TRUE(ran);
        EXPECT_EQ(ran->arguments, c.passed);
    }
}

// A refused authentication, a program that is not there, or no program at
// all: the window stays open, for the lines to be corrected.
TEST_F(ElevLaunchProgramTest, WithoutAStartTheWindowStaysOpen)
{
    struct Case {
        const char* pkexecThen;
        QStringList arguments;
        bool pkexecAsked;
    };
    const Case cases[] = {
        {"exit 126", {"stub", "auto"}, true},
        {"exit 127", {"stub", "auto"}, true},
        {"exec \"$@\"", {"not-there", "auto"}, false},
        {"exec \"$@\"", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.pkexecThen + QString(" ") + c.arguments.join('|')).toStdString());
        QFile::remove(pkexec + ".record");
        fakePkexec(c.pkexecThen);
        start(c.arguments);
        if (c.pkexecAsked) {
            ASSERT_TRUE(waitStubRecord(pkexec));
        }
        expectStillOpen();
        EXPECT_EQ(QFile::exists(pkexec + ".record"), c.pkexecAsked);
        EXPECT_FALSE(QFile::exists(stub + ".record"));
        launcher.kill();
        launcher.waitForFinished();
    }
}

TEST_F(ElevLaunchProgramTest, RootStartsTheProgramWithoutPkexec)
{
    fakePkexec("exit 126");
    start({"stub", "a b", "auto"}, true);
    expectEnded();
    const std::optional<StubRecord> ran = waitStubRecord(stub);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->uid, "0");
    EXPECT_EQ(ran->arguments, QStringList({"a b", "auto"}));
    EXPECT_FALSE(QFile::exists(pkexec + ".record"));
}

} // namespace
} // namespace zentrova
