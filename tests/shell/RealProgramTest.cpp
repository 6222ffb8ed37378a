// The real zentrova2 program, started as a workstation would start it: a
// home folder of its own holding a param.ini that points at an embedded
// database, so that the login window comes up without any box.

#include "store/ParamIni.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

using namespace zentrova;

namespace {

// Long enough for a loaded machine; nothing is measured against it.
constexpr int kGenerousMs = 60000;

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString db = test::createEmbeddedDatabase(scratch);
        const QString home = scratch.path("home");
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZENTROVA_REPORT_SHOWN", "1");
        env.remove("ZENTROVA_EXIT_WHEN_SHOWN");
        test::writeFile(home + "/runtime/.keep", {});
        QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString data = home + "/.local/share/zentrova2";
        QDir().mkpath(data);
        ASSERT_TRUE(ParamIni::write(data, "LOCAL", "127.0.0.1", db, "SYSDBA"));
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(kGenerousMs);
        }
    }

    // Starts the program and waits for its login window; false when it
    // ended or said nothing before.
    bool startToLogin()
    {
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZENTROVA2_PROGRAM), {});
        QByteArray out;
        while (!out.contains("login-shown")) {
            if (!program.waitForReadyRead(kGenerousMs))
                return false;
            out += program.readAllStandardOutput();
        }
        return true;
    }

    test::Scratch scratch;
    QProcessEnvironment env;
    QProcess program;
};

} // namespace

TEST_F(RealProgram, TerminationSignalsAtTheLoginEndTheProgramCleanly)
{
    for (const int signo : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signo == SIGTERM ? "SIGTERM" : "SIGINT");
        ASSERT_TRUE(startToLogin()) << program.readAllStandardError().toStdString();
        ::kill(pid_t(program.processId()), signo);
        const bool ended = program.waitForFinished(kGenerousMs);
        EXPECT_TRUE(ended) << "still running after the signal";
        if (!ended) {
            program.kill();
            program.waitForFinished(kGenerousMs);
            continue;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }
}

// The title the desktop shows is the one the window system holds, which the
// toolkit may decorate: read it back from a real X server.
TEST_F(RealProgram, TheLoginWindowShowsExactlyItsCaption)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    if (xvfb.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "Xvfb and xwininfo are needed to read the shown title";

    QProcess server;
    // -displayfd 1: the server picks a free display and writes its number.
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(kGenerousMs))
        number += server.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";
    const QString display = ":" + QString::fromLatin1(number.trimmed());

    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    const bool shown = startToLogin();
    QString title;
    if (shown) {
        QProcess tree;
        // Titles are printed in the locale's encoding: one that holds any.
        QProcessEnvironment utf8 = QProcessEnvironment::systemEnvironment();
        utf8.insert("LC_ALL", "C.UTF-8");
        tree.setProcessEnvironment(utf8);
        tree.start(xwininfo, {"-display", display, "-root", "-tree"});
        tree.waitForFinished(kGenerousMs);
        // A line per window: id "title": ("instance" "class") geometry.
        for (const QString& line : QString::fromUtf8(tree.readAllStandardOutput()).split('\n')) {
            if (!line.contains("(\"zentrova2\" \"zentrova2\")"))
                continue;
            const int open = line.indexOf('"');
            const int close = line.indexOf("\": (");
            if (open >= 0 && close > open)
                title = line.mid(open + 1, close - open - 1);
        }
    }
    program.kill();
    program.waitForFinished(kGenerousMs);
    server.terminate();
    server.waitForFinished(kGenerousMs);
    ASSERT_TRUE(shown) << program.readAllStandardError().toStdString();
    EXPECT_EQ(title, "Zentrova 2.0");
}
