/*
 * Runs the calc command through runTool and checks its three exit codes: 0 with both results on
 * standard output, 1 when the formulas are not understood or give no finite number, 2 for a
 * malformed command line. Each test builds argument lists, passes them to calc() and reads the
 * exit code and the two output texts from the returned ToolRun. The runs share no state, so cases
 * can be added or moved freely.
 */
#include "ToolRun.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using CalcRun = zentrova::test::ToolRun;

namespace {

CalcRun calc(const QStringList& args) { return zentrova::test::runTool(QStringList{"calc"} + args); }

} // namespace

TEST(CalcCommand, PrintsBothResultsWithTenDecimals)
{
    // In the last case T is 600 and B.N/T is 3×0/600 = 0, which leaves 1.99 + 0.25 = 2.24; its
    // mass also shows that "6e2" is read as 600.
    const struct {
        QStringList args;
        const char* out;
    } cases[] = {
        // 100×2/500 = 0.4; 3 − 0.4
        {{"--f1", "D2=p1.D/M", "--f2", "x=d-D2", "--l1", "D=", "--l2", "d=", "--wn", "100", "--m", "500", "--v1", "2.0",
          "--v2", "3.0"},
         "0.4000000000 2.6000000000\n"},
        // −0.5×100 + 1.5×300 + 2×200 = 800; 800/600
        {{"--f1", "MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)",
          "--f2", QString::fromUtf8("Dcg=MO vide / Masse à vide"),
          "--l1", "Dn=",
          "--l2", "Dl=",
          "--l3", "Dr=",
          "--wl", "300",
          "--wr", "200",
          "--wn", "100",
          "--m",  "600",
          "--v1", "-0.5",
          "--v2", "1.5",
          "--v3", "2"},
         "800.0000000000 1.3333333333\n"},
        // WN left out is 0: 1.99 + 0.25
        {{"--f1", "T=N+R+L", "--f2", "Xg=1.99+A-B.N/T", "--l1", "A=", "--l2", "B=", "--m", "6e2", "--v1", "0.25",
          "--v2", "3"},
         "600.0000000000 2.2400000000\n"},
    };
    for (const auto& c : cases) {
        const CalcRun run = calc(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(CalcCommand, ReportsTheEnginesErrorText)
{
    // D and G have no label among the three, so the formula cannot be worked out. The message
    // repeats the labels in the order --l1, --l2, --l3.
    const CalcRun unbound =
        calc({"--f1", "MO Vide=N.A+(D+G).B", "--f2", QString::fromUtf8("Dcg=MO vide / Masse à vide"), "--l1",
              "B=", "--l2", "C=", "--l3", "A=", "--m", "600"});
    EXPECT_EQ(unbound.exitCode, 1);
    EXPECT_EQ(unbound.out, "");
    EXPECT_EQ(unbound.err,
              QString::fromUtf8("Formule MO Vide=N.A+(D+G).B non comprise vis à vis des variables B= C= A=\n"));

    // No option at all is still a well-formed command line, hence exit 1 and not 2. Both formulas
    // are empty, which leaves the doubled spaces in the message.
    const CalcRun nothing = calc({});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.err, "Formule  ou  non comprise\n");
}

TEST(CalcCommand, AResultThatIsNotAFiniteNumberIsAnError)
{
    // In the last case 1e3000 itself fits an 80-bit extended real, whose largest value is about
    // 1.2e4932, but the product 1e6000 does not.
    const QStringList cases[] = {
        // Pair 1 divides by M unguarded: infinity, or NaN when WN is 0 too.
        {"--f1", "D2=p1.D/M", "--f2", "x=d-D2", "--l1", "D=", "--l2", "d=", "--wn", "100", "--v1", "2", "--m", "0"},
        {"--f1", "D2=p1.D/M", "--f2", "x=d-D2", "--l1", "D=", "--l2", "d=", "--m", "0"},
        // Products beyond the largest extended real.
        {"--f1", "MO Vide=N.A+(D+G).B", "--f2", QString::fromUtf8("Dcg=MO vide / Masse à vide"), "--l1", "A=", "--l2",
         "B=", "--wn", "1e3000", "--v1", "1e3000", "--m", "1"},
    };
    for (const QStringList& args : cases) {
        const CalcRun run = calc(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("no finite result")) << run.err.toStdString();
    }
}

TEST(CalcCommand, RefusesAMalformedCommandLine)
{
    // In order: an unknown option, a missing value, a decimal comma, a word, an empty value, a
    // repeated option and a formula without its option.
    const QStringList cases[] = {
        {"--x", "1"}, {"--m"}, {"--m", "1,5"}, {"--m", "abc"}, {"--m", ""}, {"--m", "1", "--m", "2"}, {"D2=p1.D/M"},
    };
    for (const QStringList& args : cases) {
        const CalcRun run = calc(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: zentrova-tool calc")) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
}
