// The real zentrova2 under an X server with a window manager, logged in with
// real keys, then asked to stop by SIGTERM, SIGINT or SIGHUP as a session,
// a terminal or a service manager asks: from the main menu and from a
// screen shown modally over it, on the embedded engine and through the
// server. Each run must end by itself with a clean status, and the next
// start must reach its login (a run that hung, or left the database held,
// keeps the next one from attaching).

#include "support/FirebirdServer.h"
#include "support/TestEnvironment.h"
#include "support/XSession.h"
#include "support/XSessionProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

using namespace zentrova;
using test::FirebirdServer;
using test::ShownWindow;
using test::XSession;
using test::XSessionProgram;

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Where the stop comes: the menu itself, or the aircraft register its
// button opens modally over it.
enum class Where { Menu, Register };

class StopSignals : public ::testing::Test {
protected:
    static void SetUpTestSuite() { session = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { session.reset(); }

    // Logs in and goes where the stop is to come; false (with the test
    // failed) when the program did not get there.
    bool reach(Where where, const QString& password)
    {
        if (!program->start(session.get())) {
            ADD_FAILURE() << "did not start";
            return false;
        }
        const std::optional<ShownWindow> login = program->waitShown("FormConnexion");
        if (!login) {
            ADD_FAILURE() << "no login window: " << program->errors().toStdString();
            return false;
        }
        const std::optional<ShownWindow> menu = program->logIn(*session, *login, password);
        if (!menu) {
            ADD_FAILURE() << "no main menu after the login: " << program->errors().toStdString();
            return false;
        }
        if (where == Where::Menu)
            return true;
        if (!session->click(menu->center("BitBtnAvion")) || !program->waitShown("AircraftForm")) {
            ADD_FAILURE() << "the aircraft register did not open: " << program->errors().toStdString();
            return false;
        }
        return true;
    }

    // The signal, then a clean end of the run and a login on the next start
    // (which the same signal ends too).
    void stopsCleanly(int signo)
    {
        ASSERT_TRUE(program->sendSignal(signo));
        const std::optional<int> status = program->waitExit();
        EXPECT_EQ(status, 0) << program->describeEnd().toStdString() << "\n" << program->errors().toStdString();
        if (program->running()) {
            // A hung run would keep the next one waiting behind it.
            program->kill();
            return;
        }
        ASSERT_TRUE(program->start(session.get()));
        EXPECT_TRUE(program->waitShown("FormConnexion"))
            << "the next start shows no login: " << program->errors().toStdString();
        ASSERT_TRUE(program->sendSignal(signo));
        EXPECT_EQ(program->waitExit(), 0) << program->describeEnd().toStdString();
    }

    void eachSignalFrom(Where where, const QString& password)
    {
        for (const int signo : kStopSignals) {
            SCOPED_TRACE(strsignal(signo));
            if (!reach(where, password))
                return;
            stopsCleanly(signo);
        }
    }

    static std::unique_ptr<XSession> session;
    test::Scratch scratch;
    std::unique_ptr<XSessionProgram> program = std::make_unique<XSessionProgram>(scratch.path());
};

std::unique_ptr<XSession> StopSignals::session;

// The default set-up: one workstation, the embedded engine, which takes any
// password.
class StopSignalsEmbedded : public StopSignals {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_XSESSION(session);
        const QString db = test::createEmbeddedDatabase(scratch);
        ASSERT_TRUE(program->useDatabase("LOCAL", "127.0.0.1", db, "SYSDBA"));
    }
};

// Through the local server over TCP/IP, with the lookup account the login
// lists the users through and a member of the application's role.
class StopSignalsThroughServer : public StopSignals {
protected:
    void SetUp() override
    {
        ZENTROVA_REQUIRE_XSESSION(session);
        ZENTROVA_REQUIRE_SERVER();
        served = test::serveDatabase(scratch);
        ASSERT_TRUE(served.error.isEmpty()) << served.error.toStdString();
        ASSERT_TRUE(program->useDatabase("TCP/IP", "127.0.0.1", served.path, served.member->name()));
        ASSERT_TRUE(program->useLookupAccount(served.lookup->name(), served.lookup->password()));
    }

    void TearDown() override
    {
        // The accounts go once no run of the program holds them.
        program.reset();
        served.member.reset();
        served.lookup.reset();
    }

    test::ServedDatabase served;
};

} // namespace

TEST_F(StopSignalsEmbedded, EachEndsTheRunFromTheMainMenu) { eachSignalFrom(Where::Menu, "x"); }

TEST_F(StopSignalsEmbedded, EachEndsTheRunFromAModalScreen) { eachSignalFrom(Where::Register, "x"); }

TEST_F(StopSignalsThroughServer, EachEndsTheRunFromTheMainMenu)
{
    eachSignalFrom(Where::Menu, served.member->password());
}

TEST_F(StopSignalsThroughServer, EachEndsTheRunFromAModalScreen)
{
    eachSignalFrom(Where::Register, served.member->password());
}
