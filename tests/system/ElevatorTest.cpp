/*
 * Checks how a program is started with root rights, through pkexec or directly, without any real
 * authentication. The fixture puts a stub called pkexec first on PATH and a stub program in
 * another folder; each leaves a .record file telling how it was called, then runs the shell text
 * given for the case. The tests read those records, or check that there is none, so old ones are
 * removed before a stub's next call is judged. Options::elevated decides whether the caller counts
 * as root, so both ways can be tested under any user.
 */
#include "system/Elevator.h"
#include "system/ProcessList.h"

#include <gtest/gtest.h>

#include "support/RecordingStub.h"
#include "support/ScratchFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace zentrova {
namespace {

using test::PathFirst;
using test::StubRecord;
using test::waitStubRecord;
using test::writeRecordingStub;

// Texts a shell would split, expand or run, and texts in other scripts.
const QStringList kOddArguments = {"a b", "\"q\"", "$HOME", "; rm -rf /", "back\\slash", "100%", "Émile ✈", ""};

// Takes the pkexec way even when the tests themselves run as root. The bound is a parameter so
// that a test can let it run out quickly.
Elevator::Options notRoot(int boundMs = Elevator::kAuthenticationBoundMs)
{
    Elevator::Options o;
    o.elevated = [] { return false; };
    o.authenticationBoundMs = boundMs;
    return o;
}

// Takes the direct way. No rights are gained by it: the program started has the user id of the
// test.
Elevator::Options root()
{
    Elevator::Options o;
    o.elevated = [] { return true; };
    return o;
}

// Signal 0 is not delivered and only tells whether the process exists. A process that has ended
// but was not yet waited for still exists, so this polls for up to 20 seconds, and true also means
// that it was reaped.
bool gone(pid_t pid)
{
    const QDeadlineTimer deadline(20000);
    while (::kill(pid, 0) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    return ::kill(pid, 0) != 0;
}

// A fake pkexec first on PATH and the program it is asked to run, in a
// folder whose name holds a space.
class ElevatorTest : public ::testing::Test {
protected:
    // Writes both stubs anew, each with what it does after recording its call; an empty text adds
    // nothing to the record.
    void prepare(const QString& pkexecThen, const QString& programThen = {})
    {
        writeRecordingStub(pkexec, pkexecThen);
        writeRecordingStub(program, programThen);
    }

    // Declared first because the members below are built from it, and members are initialised in
    // the order of their declaration.
    test::Scratch scratch;
    const QString pkexec = scratch.path("bin/pkexec");
    const QString program = scratch.path("Mes programmes/stub");
    PathFirst path{scratch.path("bin")};
};

TEST_F(ElevatorTest, ThroughPkexecARefusalIsToldFromTheProgramsOwnStatus)
{
    const QString pidFile = scratch.path("program.pid");
    struct Case {
        QString pkexecThen;
        QString programThen;
        bool started, refused;
    };
    // With exec "$@" the stub turns into the program asked for, as after a successful
    // authentication. Statuses 126 and 127 count as a refusal only when the program did not start;
    // status 1 is a failure to start but not a refusal.
    const Case cases[] = {
        {"exit 126", "", false, true},
        {"exit 127", "", false, true},
        {"exit 1", "", false, false},
        {"exec \"$@\"", "", true, false},
        // Once running, the program's own 127 is no refusal.
        {"exec \"$@\"", "exit 127", true, false},
        // The start does not wait for the program's end.
        {"exec \"$@\"", "echo $$ > '" + pidFile + "'; exec sleep 30", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.pkexecThen + " / " + c.programThen).toStdString());
        // A record from the case before would be taken for this one's, both when waiting for a
        // record and when checking that there is none.
        QFile::remove(pkexec + ".record");
        QFile::remove(program + ".record");
        prepare(c.pkexecThen, c.programThen);

        const ElevationResult r = Elevator(notRoot()).start(program, kOddArguments);
        EXPECT_EQ(r.started, c.started) << r.errorText.toStdString();
        EXPECT_EQ(r.refused, c.refused);
        EXPECT_EQ(r.errorText.isEmpty(), c.started);
        const std::optional<StubRecord> asked = waitStubRecord(pkexec);
        ASSERT_TRUE(asked);
        // Each argument arrives as a word of its own, the empty one at the end included, which
        // would not hold if a shell had read the line.
        EXPECT_EQ(asked->arguments, QStringList{program} + kOddArguments);
        if (c.started) {
            const std::optional<StubRecord> ran = waitStubRecord(program);
            ASSERT_TRUE(ran);
            EXPECT_EQ(ran->arguments, kOddArguments);
        } else {
            EXPECT_FALSE(QFile::exists(program + ".record"));
        }
    }
    // The last program is still running: ended here.
    const std::optional<StubRecord> last = waitStubRecord(program);
    ASSERT_TRUE(last);
    bool ok = false;
    // The exec in the script keeps the process id, so the number written by $$ is now that of the
    // sleep.
    const pid_t pid = test::readFile(pidFile).trimmed().toInt(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(::kill(pid, 0), 0) << "the program was waited for";
    ::kill(pid, SIGKILL);
}

TEST_F(ElevatorTest, AnAuthenticationThatNeverComesEndsPkexecAtTheBound)
{
    const QString pidFile = scratch.path("pkexec.pid");
    // A shell runs a trap only once its foreground command ends, so the sleep goes to the
    // background and wait lets TERM act at once. The trap also ends the sleep, which would
    // otherwise stay for 30 seconds, and exits with 143, that is 128 plus SIGTERM's 15.
    prepare("echo $$ > '" + pidFile + "'; trap 'kill $!; exit 143' TERM; sleep 30 & wait");
    // The bound of 300 ms runs out long before the stub's 30 seconds. The result is neither
    // started nor refused, so a caller can tell a timeout from a user's refusal.
    const ElevationResult r = Elevator(notRoot(300)).start(program, {"x"});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.refused);
    EXPECT_TRUE(r.errorText.contains("délai")) << r.errorText.toStdString();
    bool ok = false;
    const pid_t pid = test::readFile(pidFile).trimmed().toInt(&ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(gone(pid));
    EXPECT_FALSE(QFile::exists(program + ".record"));
}

TEST_F(ElevatorTest, AsRootTheProgramStartsDirectlyOrSaysWhyNot)
{
    prepare("exec \"$@\"");
    const ElevationResult r = Elevator(root()).start(program, kOddArguments);
    ASSERT_TRUE(r.started) << r.errorText.toStdString();
    const std::optional<StubRecord> ran = waitStubRecord(program);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->uid, QString::number(::geteuid()));
    EXPECT_EQ(ran->arguments, kOddArguments);
    // A direct start keeps the caller's working folder, unlike runAndWait as root, which uses the
    // program's own folder.
    EXPECT_EQ(ran->workingDirectory, QDir::currentPath());
    EXPECT_FALSE(QFile::exists(pkexec + ".record"));

    test::writeFile(scratch.path("not-a-program"), "data");
    QDir().mkpath(scratch.path("folder"));
    struct Case {
        QString program;
        const char* reason;
    };
    const Case cases[] = {
        {scratch.path("missing"), "fichier non trouvé"},
        {scratch.path("not-a-program"), "windows a refusé l'accès à ce fichier"},
        {scratch.path("folder"), "pas d'application Win-32 valide pour ouvrir ce fichier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const ElevationResult failed = Elevator(root()).start(c.program, {});
        EXPECT_FALSE(failed.started);
        // The message has two lines parted by a carriage return: the path that could not be
        // started, then the reason.
        EXPECT_EQ(failed.errorText, "Impossible de lancer " + c.program + "\r" + QString::fromUtf8(c.reason));
    }
    // A missing program is not pkexec's to report.
    EXPECT_FALSE(Elevator(notRoot()).start(scratch.path("missing"), {}).started);
    EXPECT_FALSE(QFile::exists(pkexec + ".record"));
}

TEST_F(ElevatorTest, RunAndWaitGivesTheProgramsStatus)
{
    struct Case {
        bool asRoot;
        const char* pkexecThen;
        bool started, refused;
        int exitCode;
        bool throughPkexec;
    };
    // The program ends with 3, and that status comes back both directly and through pkexec. In the
    // second case the program never runs and the 126 is pkexec's own. In the third the stub would
    // refuse, but as root it is not asked.
    const Case cases[] = {
        {false, "exec \"$@\"", true, false, 3, true},
        {false, "exit 126", false, true, 126, true},
        {true, "exit 126", true, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asRoot ? "root, " : "user, ") + c.pkexecThen);
        QFile::remove(pkexec + ".record");
        QFile::remove(program + ".record");
        prepare(QString::fromUtf8(c.pkexecThen), "exit 3");
        const ElevatedRun run = Elevator(c.asRoot ? root() : notRoot()).runAndWait(program, kOddArguments, 20000);
        EXPECT_EQ(run.elevation.started, c.started) << run.elevation.errorText.toStdString();
        EXPECT_EQ(run.elevation.refused, c.refused);
        EXPECT_EQ(run.command.exitCode, c.exitCode);
        EXPECT_EQ(QFile::exists(pkexec + ".record"), c.throughPkexec);
        if (c.started) {
            const std::optional<StubRecord> ran = waitStubRecord(program);
            ASSERT_TRUE(ran);
            EXPECT_EQ(ran->arguments, kOddArguments);
            if (c.asRoot) {
                EXPECT_EQ(ran->workingDirectory, scratch.path("Mes programmes"));
            }
        }
    }
}

TEST_F(ElevatorTest, AProgramThatNeedsRootRelaunchesItselfOnce)
{
    const QString marker = QString::fromLatin1(Elevator::kRelaunchMarker);
    const QStringList arguments = {"/home/pilot/fetchnew.ini", "auto"};

    // The marker is the sign that a relaunch has already taken place. Once root, it is taken off,
    // and the program goes on with the arguments it was first given.
    const RelaunchResult elevated = Elevator(root()).relaunchElevated(arguments + QStringList{marker}, program);
    EXPECT_EQ(elevated.outcome, RelaunchResult::Outcome::Elevated);
    EXPECT_EQ(elevated.arguments, arguments);

    prepare("exec \"$@\"");
    const RelaunchResult relaunched = Elevator(notRoot()).relaunchElevated(arguments, program);
    EXPECT_EQ(relaunched.outcome, RelaunchResult::Outcome::Relaunched);
    const std::optional<StubRecord> copy = waitStubRecord(program);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->arguments, arguments + QStringList{marker});

    // The copy, still not root, does not go round again.
    QFile::remove(pkexec + ".record");
    // These arguments come from the copy's own record, marker included. The marker alone makes the
    // difference: the same call without it was relaunched just above.
    const RelaunchResult again = Elevator(notRoot()).relaunchElevated(copy->arguments, program);
    EXPECT_EQ(again.outcome, RelaunchResult::Outcome::Refused);
    EXPECT_FALSE(QFile::exists(pkexec + ".record"));

    prepare("exit 126");
    const RelaunchResult refused = Elevator(notRoot()).relaunchElevated(arguments, program);
    EXPECT_EQ(refused.outcome, RelaunchResult::Outcome::Refused);
    // The warning has three lines parted by carriage returns. The last is a command to type, with
    // the path in quotes because its folder's name holds a space.
    const QStringList lines = refused.warning.split('\r');
    ASSERT_EQ(lines.size(), 3) << refused.warning.toStdString();
    EXPECT_TRUE(lines[1].endsWith("(pkexec).")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "(dans un terminal : pkexec \"" + program + "\")");
}

} // namespace
} // namespace zentrova
