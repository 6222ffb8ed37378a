/*
 * Runs the init-script service manager against a throwaway shell script, both directly through
 * ServiceManager and through Start_Service, Stop_Service and Service_is_Running, whose French
 * messages are checked as well. Each test gets a scratch folder with the script and a state
 * folder. Tests steer the script by dropping files into the state folder and learn what it did
 * from the pid and calls files it writes there. Real processes are started, so the fixture kills a
 * daemon that outlives its test.
 */
#include "system/InitScriptServiceManager.h"
#include "system/ServiceOperations.h"

#include "ScriptFixtures.h"
#include "support/MessageRecorder.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>

namespace zentrova {
namespace {

using test::MessageRecorder;

// A service in the LSB manner whose daemon only sleeps. Files in its state
// folder change its behaviour: "refuse" holds an exit status for start,
// "status" one for status; "hang" makes stop never end; "linger" makes stop
// answer at once and leave the daemon running; "slow" makes the daemon go
// a moment after stop answered. Every action is appended to "calls".
const char* const kDummyScript = R"sh(#!/bin/sh
### BEGIN INIT INFO
# Provides:          @NAME@
# Required-Start:    $remote_fs
# Required-Stop:     $remote_fs
# Default-Start:     2 3 4 5
# Default-Stop:      0 1 6
# Short-Description: scratch service that only sleeps
### END INIT INFO
state='@STATE@'
pidfile="$state/pid"
echo "$1" >> "$state/calls"
running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }
case "$1" in
start)
    running && exit 0
    if [ -f "$state/refuse" ]; then echo "start refused here" >&2; exit "$(cat "$state/refuse")"; fi
    sleep 300 </dev/null >/dev/null 2>&1 &
    echo $! > "$pidfile"
    ;;
stop)
    [ -f "$state/hang" ] && exec sleep 300
    running || exit 0
    [ -f "$state/linger" ] && exit 0
    if [ -f "$state/slow" ]; then
        (sleep 0.5; kill "$(cat "$pidfile")"; rm -f "$pidfile") </dev/null >/dev/null 2>&1 &
        exit 0
    fi
    kill "$(cat "$pidfile")"; rm -f "$pidfile"
    ;;
status)
    [ -f "$state/status" ] && exit "$(cat "$state/status")"
    running && exit 0
    [ -f "$pidfile" ] && exit 1
    exit 3
    ;;
*)
    echo "Usage: $0 {start|stop|status}" >&2
    exit 2
    ;;
esac
exit 0
)sh";

class InitScriptServiceManagerTest : public ::testing::Test {
protected:
    // Runs after the members are initialised, so name and scratch can already fill in the script.
    // The state folder must exist before the script runs, because the script begins by appending
    // to calls there.
    InitScriptServiceManagerTest()
    {
        settings.systemdMarker = scratch.path("run/systemd/system"); // absent: the SysV road
        settings.initScriptsFolder = scratch.path("init.d");
        settings.stopPollMs = 50;
        QDir().mkpath(state());
        QByteArray text(kDummyScript);
        text.replace("@NAME@", name.toUtf8()).replace("@STATE@", QFile::encodeName(state()));
        test::writeScript(script(), text);
    }
    ~InitScriptServiceManagerTest() override
    {
        // A daemon a test left behind.
        bool ok = false;
        // The scratch folder can still be read here: members are destroyed only after this body
        // has run.
        const int pid = test::readFile(state("pid")).trimmed().toInt(&ok);
        // A pid of 0 or below would make kill signal a whole process group instead of one daemon.
        if (ok && pid > 0)
            ::kill(pid, SIGKILL);
    }

    QString state(const QString& file = {}) const { return scratch.path("state/" + file); }
    QString script() const { return QDir(settings.initScriptsFolder).filePath(name); }
    void mark(const QString& file, const QByteArray& content = {}) const { test::writeFile(state(file), content); }
    // Splits the log into lines and counts exact matches, so a "status" line does not add to the
    // count of "start".
    qsizetype calls(const QString& action) const
    {
        return QString::fromUtf8(test::readFile(state("calls"))).split('\n').count(action);
    }
    std::unique_ptr<ServiceManager> services() const { return makeServiceManager(settings); }
    bool daemonAlive() const
    {
        bool ok = false;
        const int pid = test::readFile(state("pid")).trimmed().toInt(&ok);
        // Signal 0 delivers nothing and only tests whether the process exists.
        return ok && ::kill(pid, 0) == 0;
    }

    test::Scratch scratch;
    ServiceManagerSettings settings;
    // The pid keeps apart the service names of test processes that run at the same time.
    const QString name = QStringLiteral("zentrova-test-%1").arg(::getpid());
};

TEST_F(InitScriptServiceManagerTest, StartsOnceAndStopsThroughTheScript)
{
    auto services = this->services();
    EXPECT_TRUE(services->isRegistered(name).answer);
    // Being stopped is a good answer: the script exits with 3, the query succeeds and the answer
    // is false. A query that itself fails is tested further down.
    const ServiceAnswer before = services->isRunning(name);
    EXPECT_TRUE(before.result.succeeded());
    EXPECT_FALSE(before.answer);

    EXPECT_TRUE(services->start(name).succeeded());
    EXPECT_TRUE(daemonAlive());
    EXPECT_TRUE(services->isRunning(name).answer);
    // Already running: success, and the script is not asked to start again.
    EXPECT_TRUE(services->start(name).succeeded());
    EXPECT_EQ(calls("start"), 1);

    MessageRecorder shown;
    EXPECT_TRUE(Service_is_Running(*services, name, true));
    EXPECT_TRUE(Stop_Service(*services, name, true));
    EXPECT_FALSE(daemonAlive());
    EXPECT_FALSE(services->isRunning(name).answer);
    // Stopping what is already stopped succeeds, with no warning.
    EXPECT_TRUE(Stop_Service(*services, name, true));
    EXPECT_FALSE(Service_is_Running(*services, name, true));
    EXPECT_EQ(shown.texts(), QStringList());
}

TEST_F(InitScriptServiceManagerTest, AStopWaitsForTheDaemonButNotPastTheBound)
{
    struct Case {
        const char* marker;
        int boundMs;
        bool stopped;
        bool commandStoppedAtBound; // the script itself was cut off
    };
    // With "slow" the script answers at once and the daemon dies half a second later, so stop has
    // to go on waiting within its 10 s. With "hang" the script does not return and is cut off at
    // 500 ms. With "linger" the script reports success at once, yet the daemon lives on, so only
    // the bound ends the wait.
    const Case cases[] = {
        {"slow", 10'000, true, false},
        {"hang", 500, false, true},
        {"linger", 500, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        settings.stopTimeoutMs = c.boundMs;
        auto services = this->services();
        ASSERT_TRUE(services->start(name).succeeded());
        mark(c.marker);

        QElapsedTimer clock;
        clock.start();
        const ServiceResult stopped = services->stop(name);
        // Less than the 10 s bound, so the slow case shows that stop returns once the daemon is
        // gone and does not sit out the bound.
        EXPECT_LT(clock.elapsed(), 8'000);
        EXPECT_EQ(stopped.succeeded(), c.stopped);
        EXPECT_EQ(daemonAlive(), !c.stopped);
        if (!c.stopped) {
            EXPECT_EQ(stopped.failure, ServiceFailure::DidNotAnswer);
            // Only "hang" adds this line, since in "linger" the script had already ended by itself
            // with status 0.
            const QString cutOff = script() + " : arrêté, sans réponse dans le délai\r";
            MessageRecorder shown;
            EXPECT_FALSE(Stop_Service(*services, name, true));
            EXPECT_EQ(shown.texts(), QStringList{"Impossible d'arrêter le service\r\r" +
                                                 (c.commandStoppedAtBound ? cutOff : QString()) +
                                                 "Le service n'a pas répondu assez vite à la demande de lancement "
                                                 "ou de contrôle"});
        }
        // Without its marker the script stops normally. A daemon left running would turn the next
        // case's start into a no-op.
        QFile::remove(state(c.marker));
        ASSERT_TRUE(services->stop(name).succeeded());
    }
}

TEST_F(InitScriptServiceManagerTest, RefusalsCarryTheirReasonAndTheScriptsWords)
{
    const QString reach = "Impossible d'interroger le service :\r" + name + " (/usr/lib/firebird) \r";
    struct Case {
        const char* refuse; // exit status of start; empty: start is not refused
        bool scriptMissing;
        ServiceFailure failure;
        QString message; // what Start_Service shows
    };
    // Exit statuses 4, 5 and 1 map to three different failures, but Start_Service shows a message
    // only for the first and for a missing script. For ProgramNotFound and Other it returns false
    // in silence.
    const Case cases[] = {
        {"4", false, ServiceFailure::AccessDenied,
         reach + "le handle spécifié n'a pas les droits nécessaires pour lancer ce service\r" + script() +
             " : code de sortie 4 : start refused here"},
        {"5", false, ServiceFailure::ProgramNotFound, {}},
        {"1", false, ServiceFailure::Other, {}},
        {"", true, ServiceFailure::NotFound, reach + "le service n'existe pas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuse);
        if (*c.refuse)
            mark("refuse", c.refuse);
        // Nothing puts the script back, so this case has to stay last.
        if (c.scriptMissing)
            QFile::remove(script());
        auto services = this->services();
        EXPECT_EQ(services->start(name).failure, c.failure);
        MessageRecorder shown;
        EXPECT_FALSE(Start_Service(*services, name, "/usr/lib/firebird"));
        EXPECT_EQ(shown.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_FALSE(daemonAlive());
    }
}

TEST_F(InitScriptServiceManagerTest, AStatusTheScriptCannotTellIsAFailedQuery)
{
    // The script exits with this status before it looks at the pid file. 4 says neither running
    // nor stopped, so the manager must report a failed query and not a plain "not running".
    mark("status", "4");
    auto services = this->services();
    const ServiceAnswer running = services->isRunning(name);
    EXPECT_FALSE(running.answer);
    EXPECT_EQ(running.result.failure, ServiceFailure::Other);
    MessageRecorder shown;
    EXPECT_FALSE(Service_is_Running(*services, name, true));
    EXPECT_EQ(shown.texts(), QStringList{"Impossible d'interroger le service\r\r" + script() +
                                         " : code de sortie 4\rMessage complémentaire non trouvé"});
}

TEST_F(InitScriptServiceManagerTest, NamesThatCouldLeaveTheScriptsFolderAreRefused)
{
    // A script one level up that must never run.
    test::writeScript(scratch.path("escape"), "#!/bin/sh\ntouch '" + QFile::encodeName(state("escaped")) + "'\n");
    auto services = this->services();
    // Joined to init.d, "../escape" would name the script planted above, and "" or "." the folder
    // itself. All three calls must refuse each name as InvalidName.
    for (const QString bad : {"../escape", "", "-h", ".", "..", "a b", "fire/bird"}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(services->isRegistered(bad).result.failure, ServiceFailure::InvalidName);
        EXPECT_EQ(services->start(bad).failure, ServiceFailure::InvalidName);
        EXPECT_EQ(services->stop(bad).failure, ServiceFailure::InvalidName);
    }
    // The state folder exists, so the planted script would have left its file here had it run. In
    // the same way the missing calls file shows that the normal script was not run either.
    EXPECT_FALSE(QFile::exists(state("escaped")));
    EXPECT_FALSE(QFile::exists(state("calls")));
}

} // namespace
} // namespace zentrova
