// The real zentrova2 program, started as a workstation would start it: a
// home folder of its own holding a param.ini that points at an embedded
// database, so that the login window comes up without any box.

#include "support/TestEnvironment.h"
#include "support/XSession.h"
#include "support/XSessionProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

using namespace zentrova;
using test::XSession;
using test::XSessionProgram;

namespace {

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString db = test::createEmbeddedDatabase(scratch);
        ASSERT_TRUE(program.useDatabase("LOCAL", "127.0.0.1", db, "SYSDBA"));
    }

    test::Scratch scratch;
    XSessionProgram program{scratch.path()};
};

// One X session for the suite: starting it is the slow part.
class RealProgramOnX : public RealProgram {
protected:
    static void SetUpTestSuite() { session = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { session.reset(); }

    static std::unique_ptr<XSession> session;
};

std::unique_ptr<XSession> RealProgramOnX::session;

} // namespace

TEST_F(RealProgram, EachStopSignalAtTheLoginEndsTheProgramCleanly)
{
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        ASSERT_TRUE(program.start(nullptr));
        ASSERT_TRUE(program.waitShown("FormConnexion")) << program.errors().toStdString();
        ASSERT_TRUE(program.sendSignal(signo));
        const std::optional<int> status = program.waitExit();
        EXPECT_EQ(status, 0) << program.describeEnd().toStdString() << "\n" << program.errors().toStdString();
        // The line start-up is measured by stays.
        EXPECT_TRUE(program.output().contains("\nlogin-shown\n"));
    }
}

// The title the desktop shows is the one the window system holds, which the
// toolkit may decorate: read it back from a real X server.
TEST_F(RealProgramOnX, TheLoginWindowShowsExactlyItsCaption)
{
    ZENTROVA_REQUIRE_XSESSION(session);
    ASSERT_TRUE(program.start(session.get()));
    ASSERT_TRUE(program.waitShown("FormConnexion")) << program.errors().toStdString();
    EXPECT_EQ(session->activeWindowTitle(), "Zentrova 2.0");
}

// What the program reports is where a real pointer lands: a click in the
// middle of the rectangle reported for "Fermer" closes the program.
TEST_F(RealProgramOnX, ReportedRectanglesAreWhereTheInputLands)
{
    ZENTROVA_REQUIRE_XSESSION(session);
    ASSERT_TRUE(program.start(session.get()));
    const auto login = program.waitShown("FormConnexion");
    ASSERT_TRUE(login) << program.errors().toStdString();
    for (const char* name : {"EditPath", "EditMdp", "ButtonConnexion", "ButtonClose", "ComboBoxUser"}) {
        EXPECT_TRUE(login->has(name)) << name;
        EXPECT_FALSE(login->rect(name).isEmpty()) << name;
    }
    ASSERT_TRUE(session->click(login->center("ButtonClose")));
    EXPECT_EQ(program.waitExit(), 0) << program.describeEnd().toStdString();
}

// A screen with an editable grid tells where the grid's cells are: the
// weighing-type editor's envelope, opened from the menu with real clicks.
// Unscrolled, its first cell starts where its cell area does, and the first
// cells lie inside that area, itself inside the grid's frame.
TEST_F(RealProgramOnX, EditableGridsReportWhereTheirCellsAre)
{
    ZENTROVA_REQUIRE_XSESSION(session);
    ASSERT_TRUE(program.start(session.get()));
    const auto login = program.waitShown("FormConnexion");
    ASSERT_TRUE(login) << program.errors().toStdString();
    const auto menu = program.logIn(*session, *login, "x");
    ASSERT_TRUE(menu) << program.errors().toStdString();
    ASSERT_TRUE(session->click(menu->center("BitBtnTypepesee")));
    const auto list = program.waitShown("FormSelectTypePesee");
    ASSERT_TRUE(list) << program.errors().toStdString();
    ASSERT_TRUE(session->click(list->center("ButtonNew0")));
    const auto editor = program.waitShown("FormCreateTypePesee");
    ASSERT_TRUE(editor) << program.errors().toStdString();

    ASSERT_TRUE(editor->grids.contains("AdvStringGridEnveloppe"));
    const test::GridGeometry grid = editor->grids["AdvStringGridEnveloppe"];
    ASSERT_GE(grid.cols.size(), 3);
    ASSERT_GE(grid.rows.size(), 2);
    const QRect frame = editor->rect("AdvStringGridEnveloppe");
    EXPECT_TRUE(frame.contains(grid.viewport)) << "viewport outside the grid's frame";
    EXPECT_EQ(grid.origin, grid.viewport.topLeft());
    EXPECT_TRUE(grid.cellVisible(0, 0));
    EXPECT_TRUE(grid.cellVisible(2, 1));
    ASSERT_TRUE(program.sendSignal(SIGTERM));
    EXPECT_EQ(program.waitExit(), 0) << program.describeEnd().toStdString();
}
