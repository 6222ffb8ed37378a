/*
 * Checks how the SYSDBA password is taken from the shell-style file Debian keeps. One test feeds
 * text straight to the parser; the other goes through factorySysdbaPassword, which looks under a
 * SystemPaths root, here a scratch folder. In both, an empty string means that no password was
 * found.
 */
#include "install/FactorySysdbaPassword.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zentrova {
namespace {

TEST(FactorySysdbaPassword, ReadAsAShellReadsTheFile)
{
    const struct {
        const char* what;
        QByteArray text;
        QString password;
    } cases[] = {
        {"Debian's file", "# Password for firebird SYSDBA user\nISC_USER=sysdba\nISC_PASSWORD=\"Zq3xYb7W\"\n",
         "Zq3xYb7W"},
        {"single quotes keep everything", "ISC_PASSWORD='a\"b$c'\n", "a\"b$c"},
        {"escapes in double quotes", "ISC_PASSWORD=\"a\\\"b\\\\c\"\n", "a\"b\\c"},
        {"bare word ends at a blank", "ISC_PASSWORD=plain # note\n", "plain"},
        {"commented out", "#ISC_PASSWORD=\"no\"\n", ""},
        {"none", "ISC_USER=sysdba\n", ""},
        {"the last setting counts", "ISC_PASSWORD=one\nISC_PASSWORD=two\n", "two"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sysdbaPasswordFromFile(c.text), c.password) << c.what;
}

TEST(FactorySysdbaPassword, FileIsReadUnderTheSystemRootAndNeverThroughALink)
{
    test::Scratch root;
    const SystemPaths paths(root.path());
    EXPECT_EQ(factorySysdbaPassword(paths), "");
    test::writeFile(root.path("elsewhere"), "ISC_PASSWORD=\"planted\"\n");
    QDir().mkpath(root.path("etc/firebird/3.0"));
    ASSERT_TRUE(QFile::link(root.path("elsewhere"), root.path("etc/firebird/3.0/SYSDBA.password")));
    // The link's target holds a valid setting, so an empty answer shows that the link was not
    // followed.
    EXPECT_EQ(factorySysdbaPassword(paths), "");
    // Removes the link itself, not its target; otherwise the next write would go through it to
    // elsewhere.
    QFile::remove(root.path("etc/firebird/3.0/SYSDBA.password"));
    test::writeFile(root.path("etc/firebird/3.0/SYSDBA.password"), "ISC_PASSWORD=\"fromDebian\"\n");
    EXPECT_EQ(factorySysdbaPassword(paths), "fromDebian");
}

} // namespace
} // namespace zentrova
