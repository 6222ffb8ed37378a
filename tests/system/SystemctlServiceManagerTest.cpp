/*
 * Tests the service manager that works through systemctl, with a shell script of that name put
 * first on the PATH. The test and the script talk through two scratch files: the test sets the
 * unit's state in one, and the script appends its arguments to the other. A case runs first on the
 * manager, to compare the failure kind and the commands sent, then through the functions that show
 * messages, to compare their text. Both files outlive a call, so the state has to be set again
 * before each run.
 */
#include "system/FirebirdSetup.h"
#include "system/ServiceManager.h"
#include "system/ServiceOperations.h"

#include "ScriptFixtures.h"
#include "support/MessageRecorder.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zentrova {
namespace {

// Stands in for systemctl (this machine runs without systemd, and a test
// must not touch its services): records each call's arguments and answers
// from the unit's state in a file: active, inactive, missing (no such
// unit), denied (start refused for rights) or hang (stop never ends).
const char* const kFakeSystemctl = R"sh(#!/bin/sh
printf '%s\n' "$*" >> '@DIR@/calls'
state=$(cat '@DIR@/state')
case "$1" in
show)
    [ "$state" = missing ] && echo not-found || echo loaded
    ;;
is-active)
    if [ "$state" = active ]; then echo active; exit 0; fi
    echo inactive
    exit 3
    ;;
start)
    case "$state" in
    missing) echo "Failed to start $2: Unit $2 not found." >&2; exit 5 ;;
    denied) echo "Failed to start $2: Access denied" >&2; exit 4 ;;
    esac
    echo active > '@DIR@/state'
    ;;
stop)
    case "$state" in
    missing) echo "Failed to stop $2: Unit $2 not loaded." >&2; exit 5 ;;
    hang) exec sleep 300 ;;
    esac
    echo inactive > '@DIR@/state'
    ;;
*)
    echo "Unknown command verb $1." >&2
    exit 1
    ;;
esac
exit 0
)sh";

class SystemctlServiceManagerTest : public ::testing::Test {
protected:
    // Makes the marker folder that the settings name, so the test does not depend on whether this
    // machine has its own. The script is text with @DIR@ as a placeholder, and the scratch path is
    // known only now. It lands between single quotes in the shell, so it must not contain one
    // itself.
    SystemctlServiceManagerTest()
    {
        QDir().mkpath(scratch.path("run/systemd/system"));
        settings.systemdMarker = scratch.path("run/systemd/system");
        settings.initScriptsFolder = scratch.path("init.d"); // empty: the SysV road would find nothing
        QByteArray text(kFakeSystemctl);
        text.replace("@DIR@", QFile::encodeName(scratch.path()));
        test::writeScript(scratch.path("bin/systemctl"), text);
    }

    // The script prints its arguments joined on one line per call, so an entry here is one whole
    // command. Skipping empty parts drops the piece after the last line break.
    QStringList calls() const
    {
        return QString::fromUtf8(test::readFile(scratch.path("calls"))).split('\n', Qt::SkipEmptyParts);
    }

    // The order of these members matters: path is initialised from scratch, so scratch has to be
    // declared before it.
    test::Scratch scratch;
    test::FirstOnPath path{scratch.path("bin")};
    ServiceManagerSettings settings;
};

TEST_F(SystemctlServiceManagerTest, ActsOnTheUnitAndReadsSystemctlsAnswers)
{
    // Stops the test before a real systemctl could be reached, since the calls below start and
    // stop a service.
    ASSERT_TRUE(test::resolvesTo("systemctl", scratch.path("bin")));
    // A start first asks whether the unit is loaded, then whether it already runs, and sends the
    // start command only after that. A stop is sent straight away, without questions.
    const QString show = "show --property=LoadState --value firebird3.0.service";
    const QString active = "is-active firebird3.0.service";
    // The messages use a carriage return, not a line feed, between their lines.
    const QString reach = "Impossible d'interroger le service :\rfirebird3.0 (/usr/lib/firebird) \r";
    enum Action { Start, Stop };
    struct Case {
        const char* state;
        Action action;
        ServiceFailure failure;
        QStringList calls;
        const char* stateAfter;
        QString message; // what Start_Service or Stop_Service shows
    };
    // The list of calls shows where a start ends: "missing" stops after the first question,
    // "active" after the second because there is nothing left to do, and "inactive" goes through
    // all three. Stopping a unit that is already inactive counts as success.
    const Case cases[] = {
        {"inactive", Start, ServiceFailure::None, {show, active, "start firebird3.0.service"}, "active", {}},
        {"active", Start, ServiceFailure::None, {show, active}, "active", {}},
        {"missing", Start, ServiceFailure::NotFound, {show}, "missing", reach + "le service n'existe pas"},
        {"denied",
         Start,
         ServiceFailure::AccessDenied,
         {show, active, "start firebird3.0.service"},
         "denied",
         reach + "le handle spécifié n'a pas les droits nécessaires pour lancer ce service\rsystemctl : code de "
                 "sortie 4 : Failed to start firebird3.0.service: Access denied"},
        {"active", Stop, ServiceFailure::None, {"stop firebird3.0.service"}, "inactive", {}},
        {"inactive", Stop, ServiceFailure::None, {"stop firebird3.0.service"}, "inactive", {}},
        {"missing",
         Stop,
         ServiceFailure::NotFound,
         {"stop firebird3.0.service"},
         "missing",
         "Impossible d'arrêter le service\r\rsystemctl : code de sortie 5 : Failed to stop firebird3.0.service: Unit "
         "firebird3.0.service not loaded.\rle service n'existe pas"},
        {"hang",
         Stop,
         ServiceFailure::DidNotAnswer,
         {"stop firebird3.0.service"},
         "hang",
         "Impossible d'arrêter le service\r\rsystemctl : arrêté, sans réponse dans le délai\rLe service n'a pas "
         "répondu assez vite à la demande de lancement ou de contrôle"},
    };
    // In the "hang" state the script sleeps for 300 seconds, so half a second is enough to reach
    // the timeout without holding up the run. The script uses exec, so the process to be ended is
    // the sleep itself and not a shell waiting on it.
    settings.stopTimeoutMs = 500;
    const auto services = makeServiceManager(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.action == Start ? " start" : " stop"));
        // Wrapped in a lambda so that the call happens only once the state is written and the old
        // record is gone.
        const auto act = [&] {
            return c.action == Start ? services->start(kFirebirdService) : services->stop(kFirebirdService);
        };
        test::writeFile(scratch.path("state"), c.state);
        // The script appends to this file, so without the removal the commands of earlier cases
        // would be counted here.
        QFile::remove(scratch.path("calls"));
        EXPECT_EQ(act().failure, c.failure);
        EXPECT_EQ(calls(), c.calls);
        // The script writes the state with echo, which adds a line break, while the test writes
        // the bare word; trimming makes both compare equal.
        EXPECT_EQ(test::readFile(scratch.path("state")).trimmed(), c.stateAfter);

        // The first run may have changed the state. After a start, "inactive" has become "active",
        // and a second start would then take the path of a service that already runs.
        test::writeFile(scratch.path("state"), c.state);
        test::MessageRecorder shown;
        const bool done = c.action == Start ? Start_Service(*services, kFirebirdService, "/usr/lib/firebird")
                                            : Stop_Service(*services, kFirebirdService, true);
        EXPECT_EQ(done, c.failure == ServiceFailure::None);
        // A success shows nothing, a failure exactly one message.
        EXPECT_EQ(shown.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(SystemctlServiceManagerTest, AnswersWhetherTheServiceIsKnownAndRuns)
{
    ASSERT_TRUE(test::resolvesTo("systemctl", scratch.path("bin")));
    const auto services = makeServiceManager(settings);
    struct Case {
        const char* state;
        bool registered, running;
    };
    // For "missing" the script's is-active answers just as it does for "inactive", so NotFound can
    // only come from asking for the load state. "inactive" itself is a proper answer with no
    // failure.
    for (const Case& c : {Case{"active", true, true}, Case{"inactive", true, false}, Case{"missing", false, false}}) {
        SCOPED_TRACE(c.state);
        test::writeFile(scratch.path("state"), c.state);
        EXPECT_EQ(services->isRegistered(kFirebirdService).answer, c.registered);
        const ServiceAnswer running = services->isRunning(kFirebirdService);
        EXPECT_EQ(running.answer, c.running);
        EXPECT_EQ(running.result.failure, c.registered ? ServiceFailure::None : ServiceFailure::NotFound);
    }
    // systemctl that cannot answer at all (no bus, for instance).
    test::writeScript(scratch.path("bin/systemctl"),
                      "#!/bin/sh\necho 'Failed to connect to bus: No such file or directory' >&2\nexit 1\n");
    // The manager made earlier is still in use; the script was replaced at the same path, so this
    // call meets the new one. Here false does not mean an unknown service, and the detail with the
    // exit code and the error output is what tells the two apart.
    const ServiceAnswer registered = services->isRegistered(kFirebirdService);
    EXPECT_FALSE(registered.answer);
    EXPECT_EQ(registered.result.detail, "systemctl : code de sortie 1 : Failed to connect to bus: No such file or "
                                        "directory");
    test::MessageRecorder shown;
    // The same failure through the function that shows messages: a general line first, then the
    // detail.
    EXPECT_FALSE(Service_is_Running(*services, kFirebirdService, true));
    EXPECT_EQ(shown.texts(), QStringList{"Message complémentaire non trouvé\rsystemctl : code de sortie 1 : Failed to "
                                         "connect to bus: No such file or directory"});
}

} // namespace
} // namespace zentrova
