/*
 * Drives the launcher's form inside the test process with simulated clicks and keys, over a real
 * ElevLaunchModel. FormCreate receives the arguments before the window is shown, the lines are
 * then edited or left alone, and Button1 starts a recording stub whose record tells which
 * arguments arrived. The status bar test needs no window: it calls FormCreate again for each
 * made-up system root and reads the message.
 */
#include "elevlaunch/TForm1.h"
#include "elevlaunch/ElevLaunchModel.h"
#include "system/Elevator.h"
#include "system/SystemPaths.h"

#include <gtest/gtest.h>

#include "support/Keyboard.h"
#include "support/RecordingStub.h"
#include "support/ScratchFiles.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace zentrova {
namespace {

using test::StubRecord;

// Makes the elevator take the process for an elevated one, whoever runs the tests, so that the
// outcome does not depend on the user's rights.
Elevator::Options asRoot()
{
    Elevator::Options o;
    o.elevated = [] { return true; };
    return o;
}

class TForm1Test : public ::testing::Test {
protected:
    void SetUp() override { test::writeRecordingStub(stub); }

    void showWith(const QStringList& arguments)
    {
        form.FormCreate(arguments);
        form.show();
        form.activateWindow();
        // Keys go to the focused widget of the active window, so the tests may click and type only
        // from here on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The order of these members counts: the stub's path comes from scratch, the model takes the
    // elevator and the folder, and the form takes the model. Destruction runs the other way, the
    // form first and the folder last.
    test::Scratch scratch;
    const QString stub = scratch.path("Mes programmes/stub");
    const Elevator elevator{asRoot()};
    ElevLaunchModel model{elevator, scratch.path()};
    TForm1 form{model};
};

// The lines are corrected by typing into "In Parameters", then "Execute"
// starts what they say; the window stays open.
TEST_F(TForm1Test, ExecuteStartsWhatTheLinesSayAfterTheyAreCorrected)
{
    showWith({"missing-program", "old"});
    EXPECT_EQ(form.StaticTextpgmname->text(), "missing-program");
    EXPECT_EQ(form.Memoout->toPlainText(), "old");

    QTest::mouseClick(form.MemoIn->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form.MemoIn);
    test::pressKey(Qt::Key_A, Qt::ControlModifier);
    // Types five lines: the quoted program, "a b", an empty one, three spaces, and one with shell
    // characters. Only the second and the fifth reach the stub as arguments.
    test::typeKeys("\"" + stub + "\"\ra b\r\r   \r$HOME;x \"q\"\r");
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    const std::optional<StubRecord> ran = test::waitStubRecord(stub);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->arguments, QStringList({"a b", "$HOME;x \"q\""}));
    EXPECT_EQ(form.StaticTextpgmname->text(), stub);
    // The display keeps the blank lines that the start leaves out, and loses only the program's
    // line.
    EXPECT_EQ(form.Memoout->toPlainText(), "a b\n\n   \n$HOME;x \"q\"\n");
    EXPECT_TRUE(form.isVisible());
}

// Lines not edited are the arguments as given, even one holding a line
// break.
TEST_F(TForm1Test, ExecuteWithoutEditingPassesTheArgumentsAsGiven)
{
    showWith({stub, "two\nlines", "x"});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const std::optional<StubRecord> ran = test::waitStubRecord(stub);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ran->arguments, QStringList({"two\nlines", "x"}));
}

TEST_F(TForm1Test, TheStatusBarNamesTheSystem)
{
    struct Case {
        const char* file;
        QByteArray content;
        const char* shown;
    };
    // Inside double quotes the backslash escapes are undone, so \"hi\" \$5 shows as "hi" $5. The
    // usr/lib file is found when etc has none, and without a PRETTY_NAME the NAME entry is not
    // used instead.
    const Case cases[] = {
        {"etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"etc/os-release", "PRETTY_NAME=Plain\n", "Plain"},
        {"etc/os-release", "PRETTY_NAME=\"Say \\\"hi\\\" \\$5\"\n", "Say \"hi\" $5"},
        {"usr/lib/os-release", "PRETTY_NAME='Only here'\n", "Only here"},
        {"etc/os-release", "NAME=Nameless\n", "OS inconnu"},
        {nullptr, {}, "OS inconnu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        test::Scratch root;
        if (c.file)
            test::writeFile(root.path(c.file), c.content);
        // The variable has to be set while FormCreate runs, since that is when the file is looked
        // up; it is removed at once so that later code sees the real system again.
        qputenv(SystemPaths::kRootVariable, QFile::encodeName(root.path()));
        form.FormCreate({});
        qunsetenv(SystemPaths::kRootVariable);
        EXPECT_EQ(form.StatusBar1->currentMessage(), c.shown);
    }
}

} // namespace
} // namespace zentrova
