/*
 * Checks how absolute system paths are mapped below a chosen root, so that a scratch tree can take
 * the machine's place. Each path is tried with and without such a root, and the root is also read
 * from the environment.
 */
#include "system/SystemPaths.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace zentrova {
namespace {

TEST(SystemPathsTest, MapsSystemPathsUnderTheRootAndRefusesRelativeOnes)
{
    const SystemPaths machine;
    const SystemPaths scratch(QStringLiteral("/tmp/scratch-root/"));
    struct Case {
        QString path, onMachine, underScratch;
    };
    // The path is cleaned before the root is put in front, so extra ".." steps stop at "/" and
    // cannot leave the root. Relative and empty paths give an empty result.
    const Case cases[] = {
        {"/etc/zentrova2/machine.ini", "/etc/zentrova2/machine.ini", "/tmp/scratch-root/etc/zentrova2/machine.ini"},
        {"/", "/", "/tmp/scratch-root"},
        {"/home/pilot/../../../etc", "/etc", "/tmp/scratch-root/etc"},
        {"/opt//zentrova2/", "/opt/zentrova2", "/tmp/scratch-root/opt/zentrova2"},
        {"etc/zentrova2", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(machine.map(c.path), c.onMachine);
        EXPECT_EQ(scratch.map(c.path), c.underScratch);
    }
    EXPECT_EQ(scratch.programFilesDir(), "/tmp/scratch-root/opt");
    EXPECT_EQ(scratch.home("/root"), "/tmp/scratch-root/root");
    EXPECT_FALSE(SystemPaths(QStringLiteral("/")).isRedirected());
}

TEST(SystemPathsTest, TakesItsRootFromTheEnvironment)
{
    qputenv(SystemPaths::kRootVariable, "/srv/try");
    EXPECT_EQ(SystemPaths::fromEnvironment().etcDir(), "/srv/try/etc/zentrova2");
    // The variable is read at each call, so removing it brings back the machine's own paths.
    qunsetenv(SystemPaths::kRootVariable);
    EXPECT_EQ(SystemPaths::fromEnvironment().etcDir(), "/etc/zentrova2");
}

} // namespace
} // namespace zentrova
