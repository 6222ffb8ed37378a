#include "shell/OrderlyExit.h"
#include "shell/TFormMain.h"
#include "support/ConnectedModule.h"

#include <QApplication>
#include <QDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

using namespace zentrova;
using namespace std::chrono_literals;

namespace {

// A stop that hangs ends the test binary with its own status and message
// rather than leaving it spinning until the runner's limit.
constexpr auto kStopBound = 60s;

class OrderlyExitTest : public test::ConnectedModule {
protected:
    int otherAttachments()
    {
        const QVariant n = scalarFromElsewhere("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                               "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
        bool ok = false;
        const int count = n.toInt(&ok);
        return ok ? count : -1;
    }

    // Logged in with a transaction open, as a screen leaves it.
    void openWork()
    {
        QSqlQuery pending(dm->IBDatabase.handle());
        ASSERT_TRUE(dm->IBTransaction.startTransaction());
        ASSERT_TRUE(pending.exec("SELECT COUNT(*) FROM TBAVION") && pending.next());
        pending.finish();
        ASSERT_TRUE(dm->IBTransaction.active());
        ASSERT_EQ(otherAttachments(), 1);
    }
};

// The signal as it comes from outside: to the main thread while its loop
// waits in poll(), which the signal interrupts.
void signalMainThreadSoon(pthread_t main, int signo)
{
    std::thread([main, signo] {
        std::this_thread::sleep_for(100ms);
        ::pthread_kill(main, signo);
    }).detach();
}

} // namespace

// Logged in, a transaction open, a screen shown modally over the hidden menu:
// a SIGTERM then returns every loop, the screen's and the application's, and
// leaves the database detached.
TEST_F(OrderlyExitTest, ATerminationSignalOverAModalScreenEndsTheRunInOrder)
{
    openWork();
    TFormMain menu(*dm);
    menu.show();
    OrderlyExit orderly(*dm);
    orderly.setDeadline(kStopBound);
    bool screenReturned = false;
    menu.setScreen(menu.BitBtnAvion, [](TDataModule1&, QWidget* parent) {
        auto screen = std::make_unique<QDialog>(parent);
        QTimer::singleShot(0, screen.get(), [] { std::raise(SIGTERM); });
        return screen;
    });
    QTimer::singleShot(0, &menu, [&] {
        menu.BitBtnAvionClick();
        screenReturned = true;
    });
    const int rc = QApplication::exec();

    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(screenReturned);
    EXPECT_TRUE(orderly.requested());
    EXPECT_FALSE(dm->IBDatabase.connected());
    EXPECT_EQ(otherAttachments(), 0);

    // Asked again, it stays done: nothing is closed twice.
    orderly.stop();
    EXPECT_FALSE(dm->IBDatabase.connected());
}

// Each stop signal, arriving while the loop sleeps at the menu: the poll()
// it interrupts leaves EINTR in errno, and the detach that follows must not
// take it for its own interrupted call.
TEST_F(OrderlyExitTest, EachStopSignalAtAnIdleMenuDetaches)
{
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        if (!dm->IBDatabase.connected()) {
            ASSERT_EQ(test::logInAsAdmin(*dm, db), "");
        }
        openWork();
        TFormMain menu(*dm);
        menu.show();
        OrderlyExit orderly(*dm);
        orderly.setDeadline(kStopBound);
        signalMainThreadSoon(::pthread_self(), signo);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(orderly.requested());
        EXPECT_FALSE(menu.isVisible());
        EXPECT_FALSE(dm->IBDatabase.connected());
        EXPECT_EQ(otherAttachments(), 0);
    }
}

// A stop whose end never comes (here: nothing lets the object go) ends the
// process once its deadline passes, with its own status and a word why.
TEST(OrderlyExitDeadline, AStopThatDoesNotCompleteEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::Scratch scratch;
            TDataModule1 dm(scratch.folders());
            OrderlyExit orderly(dm);
            orderly.setDeadline(100ms);
            orderly.stop();
            std::this_thread::sleep_for(60s);
            std::exit(0);
        },
        ::testing::ExitedWithCode(OrderlyExit::kOverdueStatus), "did not complete in time");
}

// A run as zentrova2 makes it, in a process of its own: the stop watched
// from the start, the database client first entered afterwards by the
// login's attach. The client sets up its own SIGINT and SIGTERM handling
// then; were it left in place, a stop signal would also start the client's
// shutdown of its engine in a thread of its own, racing with the stopped
// program's exit as it unloads that engine. The signals stay with the
// program, and one of them ends the run in order down to exit().
TEST(OrderlyExitClient, StopSignalsStayWithTheProgramOnceTheClientIsEntered)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto handlers = [] {
                std::vector<void (*)(int)> now;
                for (const int signo : {SIGINT, SIGTERM}) {
                    struct sigaction action = {};
                    sigaction(signo, nullptr, &action);
                    now.push_back(action.sa_handler);
                }
                return now;
            };
            test::Scratch scratch;
            TDataModule1 dm(scratch.folders());
            OrderlyExit orderly(dm);
            orderly.setDeadline(kStopBound);
            const auto watching = handlers();
            const QString db = test::createEmbeddedDatabase(scratch);
            const bool attached = test::logInAsAdmin(dm, db).isEmpty();
            const bool kept = handlers() == watching;
            std::fprintf(stderr, "attached %d, stop signals %s\n", int(attached), kept ? "kept" : "taken");

            ::kill(::getpid(), SIGTERM);
            const int rc = QApplication::exec();
            const bool detached = orderly.requested() && !dm.IBDatabase.connected();
            std::fprintf(stderr, "loop %d, %s\n", rc, detached ? "detached" : "still attached");
            std::exit(attached && kept && rc == 0 && detached ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "attached 1, stop signals kept\nloop 0, detached");
}
