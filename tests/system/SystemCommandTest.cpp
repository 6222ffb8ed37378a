/*
 * Checks how a command's end is reported, using small shell scripts as the commands. The cases
 * cover success, exit codes, a signal, a program that cannot be started and a timeout, each with
 * its French text. Others check that arguments arrive unchanged and that output is passed on line
 * by line.
 */
#include "system/SystemCommand.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/QtPrinters.h"

namespace zentrova {
namespace {

SystemCommand shell(const QString& script, int timeoutMs = 10'000)
{
    SystemCommand c;
    c.program = QStringLiteral("sh");
    c.arguments = {QStringLiteral("-c"), script};
    c.timeoutMs = timeoutMs;
    return c;
}

TEST(SystemCommandTest, ReportsEachWayACommandCanEnd)
{
    struct Case {
        const char* script;
        bool succeeded;
        const char* failure;
    };
    // The text quotes the first line of the error output, or of the standard output when there is
    // no error output. With neither, it ends at the exit code.
    const Case cases[] = {
        {"echo fine", true, ""},
        {"echo 'E: Unable to locate package x' >&2; echo more >&2; exit 100", false,
         "sh : code de sortie 100 : E: Unable to locate package x"},
        {"echo 'only on stdout'; exit 3", false, "sh : code de sortie 3 : only on stdout"},
        {"exit 1", false, "sh : code de sortie 1"},
        {"kill -9 $$", false, "sh : interrompu par un signal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const CommandResult r = runCommand(shell(QString::fromUtf8(c.script)));
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.succeeded(), c.succeeded);
        EXPECT_EQ(r.failureText(), QString::fromUtf8(c.failure));
    }
    SystemCommand missing;
    // Named directly, because sh would itself start and only report the missing program by its
    // exit code.
    missing.program = QStringLiteral("/nonexistent/zentrova-no-such-program");
    const CommandResult r = runCommand(missing);
    EXPECT_FALSE(r.started);
    EXPECT_TRUE(r.failureText().startsWith("/nonexistent/zentrova-no-such-program : impossible de lancer"));
}

TEST(SystemCommandTest, ArgumentsReachTheProgramUnchanged)
{
    const QStringList odd = {"a b", "\"q\"", "$HOME", "; rm -rf /", "back\\slash", "Émile ✈", ""};
    SystemCommand c;
    c.program = QStringLiteral("sh");
    // The "sh" after the script becomes $0, so the odd arguments begin at $1.
    c.arguments = QStringList{"-c", "for a in \"$@\"; do printf '[%s]' \"$a\"; done", "sh"} + odd;
    const CommandResult r = runCommand(c);
    ASSERT_TRUE(r.succeeded()) << r.failureText().toStdString();
    EXPECT_EQ(QString::fromUtf8(r.output), "[a b][\"q\"][$HOME][; rm -rf /][back\\slash][Émile ✈][]");
}

TEST(SystemCommandTest, StreamsLinesAndStopsAtTheBound)
{
    QStringList lines;
    SystemCommand c = shell("printf 'one\\ntwo\\r\\n'; echo three >&2; printf 'no end'");
    c.onOutputLine = [&](const QString& line) { lines << line; };
    ASSERT_TRUE(runCommand(c).succeeded());
    // Lines from the two streams may arrive in either order, so they are sorted. The carriage
    // return is gone, and the last line counts although it has no line end.
    lines.sort();
    EXPECT_EQ(lines, QStringList({"no end", "one", "three", "two"}));

    QElapsedTimer clock;
    clock.start();
    // exec puts sleep in the shell's place, so stopping the process stops sleep itself and no
    // child keeps the output open.
    const CommandResult r = runCommand(shell("echo waiting; exec sleep 30", 500));
    EXPECT_LT(clock.elapsed(), 10'000);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.failureText(), "sh : arrêté, sans réponse dans le délai : waiting");
}

} // namespace
} // namespace zentrova
