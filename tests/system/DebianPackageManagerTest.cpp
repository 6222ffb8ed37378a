/*
 * Checks how packages are looked up, installed and removed. The first test reads the real package
 * database, the second the status words that count as installed. The third puts a fake apt-get
 * first on PATH and calls InstallFirebird and UninstallFirebird, so no real package changes.
 * Script and test talk through files in the scratch folder: the script writes args and frontend,
 * the test writes seen and fail.
 */
#include "system/DebianPackageManager.h"
#include "system/FirebirdSetup.h"

#include "ScriptFixtures.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zentrova {
namespace {

// Firebird as the test command installs it on this machine.
TEST(DebianPackageManagerTest, ReadsThePackageDatabase)
{
    const DebianPackageManager packages;
    for (const char* installed : {"firebird3.0-server", "libfbclient2"}) {
        SCOPED_TRACE(installed);
        const PackageState state = packages.state(installed);
        EXPECT_TRUE(state.installed);
        EXPECT_TRUE(state.version.startsWith("3.0.")) << state.version.toStdString();
        EXPECT_EQ(state.failure, "");
    }
    // An unknown package is an answer and not a failure: it is not installed, has no version, and
    // the failure text stays empty.
    const PackageState unknown = packages.state("zentrova-no-such-package");
    EXPECT_FALSE(unknown.installed);
    EXPECT_EQ(unknown.version, "");
    EXPECT_EQ(unknown.failure, "");
    // Never handed to the tool: it would take it for an option.
    EXPECT_NE(packages.state("--list").failure, "");
}

TEST(DebianPackageManagerTest, OnlyAnInstalledStatusCounts)
{
    struct Case {
        const char* status;
        bool installed;
    };
    // The last word decides in these cases: a package on hold is still installed, while one that
    // is only unpacked, half configured or reduced to its configuration files is not.
    for (const Case& c : {Case{"install ok installed", true}, Case{"hold ok installed", true},
                          Case{"deinstall ok config-files", false}, Case{"install ok half-configured", false},
                          Case{"install ok unpacked", false}, Case{"unknown ok not-installed", false}}) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(isInstalledStatus(c.status), c.installed);
    }
}

// Stands in for apt-get: records its arguments and DEBIAN_FRONTEND, prints a
// first line, and goes on only once the caller has seen it (which shows the
// output reaches the log while the tool still runs). With a file "fail" it
// fails as apt-get does for an unknown package.
const char* const kFakeAptGet = R"sh(#!/bin/sh
dir='@DIR@'
printf '%s\n' "$@" > "$dir/args"
printf '%s\n' "$DEBIAN_FRONTEND" > "$dir/frontend"
echo "Reading package lists..."
i=0
while [ ! -f "$dir/seen" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
[ -f "$dir/seen" ] || { echo "E: the first line never reached the log" >&2; exit 99; }
rm -f "$dir/seen"
if [ -f "$dir/fail" ]; then echo "E: Unable to locate package $3" >&2; exit 100; fi
echo "Setting up $3 ..."
)sh";

TEST(DebianPackageManagerTest, AptGetRunsWithoutQuestionsAndItsOutputStreamsToTheLog)
{
    test::Scratch scratch;
    // The script has no other way to learn the folder it shares with the test, so the path is
    // written into its text.
    QByteArray text(kFakeAptGet);
    text.replace("@DIR@", QFile::encodeName(scratch.path()));
    test::writeScript(scratch.path("bin/apt-get"), text);
    const test::FirstOnPath path(scratch.path("bin"));
    // The real apt-get would change this machine's packages.
    ASSERT_TRUE(test::resolvesTo("apt-get", scratch.path("bin")));

    enum Call { InstallServer, InstallClient, RemoveServer };
    struct Case {
        Call call;
        bool fail;
        QStringList arguments;
        QStringList log;
        QString failure;
    };
    // The failing case must stay last, because the file "fail" is not removed between cases. The
    // fake prints "Setting up" for a removal too, as it looks only at its third argument, the
    // package.
    const Case cases[] = {
        {InstallServer,
         false,
         {"install", "-y", "firebird3.0-server"},
         {"Reading package lists...", "Setting up firebird3.0-server ..."},
         {}},
        {InstallClient,
         false,
         {"install", "-y", "libfbclient2"},
         {"Reading package lists...", "Setting up libfbclient2 ..."},
         {}},
        {RemoveServer,
         false,
         {"remove", "-y", "firebird3.0-server"},
         {"Reading package lists...", "Setting up firebird3.0-server ..."},
         {}},
        {InstallClient,
         true,
         {"install", "-y", "libfbclient2"},
         {"Reading package lists...", "E: Unable to locate package libfbclient2"},
         "apt-get : code de sortie 100 : E: Unable to locate package libfbclient2"},
    };
    DebianPackageManager packages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        if (c.fail)
            test::writeFile(scratch.path("fail"), {});
        QStringList log;
        // Creating "seen" on the first line releases the script, which waits about 10 seconds for
        // it (100 times 0.1 s) and then exits with 99. A log filled only after the tool's end
        // would therefore fail the case.
        const LogLine logLine = [&](const QString& line) {
            log << line;
            if (line == "Reading package lists...")
                test::writeFile(scratch.path("seen"), {});
        };
        // The flag of InstallFirebird chooses the package: true asks for libfbclient2 alone, false
        // for firebird3.0-server.
        const PackageChange change = c.call == RemoveServer
                                         ? UninstallFirebird(packages, logLine)
                                         : InstallFirebird(packages, c.call == InstallClient, logLine);
        EXPECT_EQ(change.succeeded, c.failure.isEmpty());
        // On failure the text joins the tool's name, its exit code and what it wrote as an error,
        // as in the last case with code 100.
        EXPECT_EQ(change.failure, c.failure);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(QString::fromUtf8(test::readFile(scratch.path("args"))).split('\n', Qt::SkipEmptyParts), c.arguments);
        EXPECT_EQ(test::readFile(scratch.path("frontend")).trimmed(), "noninteractive");
    }

    // Names the tool would read as options never reach it.
    QFile::remove(scratch.path("args"));
    // One bad name refuses the whole call, although the second name is a valid package. The args
    // file was removed just before, so its absence afterwards proves that apt-get was not started.
    const PackageChange refused = packages.install({"-oAPT::Get::Purge=true", "firebird3.0-server"}, {});
    EXPECT_FALSE(refused.succeeded);
    EXPECT_NE(refused.failure, "");
    EXPECT_FALSE(QFile::exists(scratch.path("args")));
}

} // namespace
} // namespace zentrova
