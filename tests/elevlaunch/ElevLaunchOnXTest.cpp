// The launcher on a real X server, as a person meets it when the program
// it was given is not there: the window stays open, the lines are
// corrected with the keyboard, "Execute" starts the program.

#include <gtest/gtest.h>

#include "support/RecordingStub.h"
#include "support/ScratchFiles.h"
#include "support/XSession.h"
#include "support/XSessionProgram.h"

namespace zentrova {
namespace {

using test::XSession;
using test::XSessionProgram;

class ElevLaunchOnX : public ::testing::Test {
protected:
    // One X session serves the whole suite, while each test gets its own scratch folder and
    // launcher.
    static void SetUpTestSuite() { session = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { session.reset(); }

    static std::unique_ptr<XSession> session;
    test::Scratch scratch;
    // Must stay below scratch: members are initialised in declaration order and this one needs
    // scratch.path(). In the reverse order of destruction the launcher goes before its folder.
    XSessionProgram launcher{scratch.path()};
};

std::unique_ptr<XSession> ElevLaunchOnX::session;

TEST_F(ElevLaunchOnX, TheProgramIsCorrectedInTheWindowAndExecuted)
{
    ZENTROVA_REQUIRE_XSESSION(session);
    const QString stub = scratch.path("Mes programmes/stub");
    test::writeRecordingStub(stub);
    launcher.setProgram(ELEVLAUNCH_PROGRAM);
    ASSERT_TRUE(launcher.start(session.get(), {scratch.path("Mes programmes/not-there"), "old"}));
    const auto form = launcher.waitShown("TForm1");
    ASSERT_TRUE(form) << launcher.errors().toStdString();
    ASSERT_TRUE(session->waitActiveWindow("Run As Admin"));
    for (const char* name : {"MemoIn", "StaticTextpgmname", "Memoout", "Button1", "MemoUsage", "StatusBar1"})
        EXPECT_TRUE(form->has(name)) << name;

    ASSERT_TRUE(session->click(form->center("MemoIn")));
    // Selects both lines the launcher was started with, so that the typed path replaces them. Each
    // Return then begins a new line, which means a new argument.
    ASSERT_TRUE(session->key("ctrl+a"));
    ASSERT_TRUE(session->type(stub));
    ASSERT_TRUE(session->key("Return"));
    ASSERT_TRUE(session->type("a b"));
    ASSERT_TRUE(session->key("Return"));
    // The spaces, the dollar and the semicolon would be split or expanded by a shell; here the
    // line must arrive as one argument, unchanged.
    ASSERT_TRUE(session->type("$HOME ; x"));
    ASSERT_TRUE(session->click(form->center("Button1")));

    // The stub is a separate process, so its record is waited for rather than read right after the
    // click.
    const std::optional<test::StubRecord> ran = test::waitStubRecord(stub);
    ASSERT_TRUE(ran) << launcher.errors().toStdString();
    EXPECT_EQ(ran->arguments, QStringList({"a b", "$HOME ; x"}));
    EXPECT_TRUE(launcher.running()) << "Execute closed the window";
    ASSERT_TRUE(session->clickCloseBox());
    EXPECT_EQ(launcher.waitExit(), 0) << launcher.describeEnd().toStdString();
}

} // namespace
} // namespace zentrova
