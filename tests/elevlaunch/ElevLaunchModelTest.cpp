/*
 * Feeds raw argument lines to ElevLaunchModel and compares the program path, the argument list and
 * the displayed command line that come out. The order of calls matters: the lines are set,
 * Separe_Parametres splits them, and only then are the results read and Traitement asked for the
 * text.
 */
#include "elevlaunch/ElevLaunchModel.h"
#include "system/Elevator.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace zentrova {
namespace {

TEST(ElevLaunchModelTest, SplitsTheLinesIntoTheProgramAndItsArgumentsAndShowsThem)
{
    struct Case {
        QStringList lines;
        QString program;
        QStringList parameters;
        QString cmdline;
    };
    const Case cases[] = {
        {{"fetchnew", "/home/pilot/.config/zentrova2/fetchnew.ini", "auto"},
         "/opt/zentrova2/fetchnew",
         {"/home/pilot/.config/zentrova2/fetchnew.ini", "auto"},
         R"(/opt/zentrova2/fetchnew "/home/pilot/.config/zentrova2/fetchnew.ini" "auto")"},
        // Quotes around the program go; blank lines are left out; the
        // arguments are not touched, and read unambiguously.
        {{R"("/opt/Mes programmes/outil")", "", "   ", R"(a "b" $c \d `e`)", " 50% "},
         "/opt/Mes programmes/outil",
         {R"(a "b" $c \d `e`)", " 50% "},
         R"("/opt/Mes programmes/outil" "a \"b\" \$c \\d \`e\`" " 50% ")"},
        {{"  outil  "}, "/opt/zentrova2/outil", {}, "/opt/zentrova2/outil"},
        {{}, "", {}, ""},
    };
    const Elevator elevator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        // The folder given here completes a bare name: "outil" becomes /opt/zentrova2/outil, while
        // an absolute path stays as it is.
        ElevLaunchModel model(elevator, "/opt/zentrova2");
        model.setInLines(c.lines);
        model.Separe_Parametres();
        EXPECT_EQ(model.program(), c.program);
        EXPECT_EQ(model.parameters(), c.parameters);
        QString cmdline;
        // True is expected for the empty list too, with an empty text.
        EXPECT_TRUE(model.Traitement(false, cmdline));
        EXPECT_EQ(cmdline, c.cmdline);
    }
}

} // namespace
} // namespace zentrova
