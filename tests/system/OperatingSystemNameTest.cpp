/*
 * Checks how the system's display name is taken from os-release files. The first test feeds text
 * straight to the parser and covers its quoting rules. The second lays files out under a scratch
 * root and checks the order of search: /etc first, then /usr/lib, then a fixed French text when
 * neither gives a name.
 */
#include "system/OperatingSystemName.h"

#include "TestAccount.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zentrova {
namespace {

TEST(OperatingSystemNameTest, UndoesTheQuotingOfOsRelease)
{
    struct Case {
        QByteArray text;
        QString name; // empty: none
    };
    // Inside double quotes a backslash escapes only the quote, $, the backquote and itself, so \n
    // stays as two characters. Inside single quotes nothing is escaped. Adjacent quoted parts
    // join, and the last assignment wins.
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Single \"quoted\" $x \\n'\n", "Single \"quoted\" $x \\n"},
        {"PRETTY_NAME=\"Esc \\\"a\\\" \\$HOME \\`b\\` \\\\ \\n kept\"\n", "Esc \"a\" $HOME `b` \\ \\n kept"},
        {"PRETTY_NAME=Plain\\ word\r\n", "Plain word"},
        {"PRETTY_NAME=\"Joined\"' 'parts\n", "Joined parts"},
        {"# PRETTY_NAME=\"comment\"\nNAME=x\n", ""},
        {"PRETTY_NAME=\"First\"\nPRETTY_NAME=\"Last\"\n", "Last"},
        {"PRETTY_NAME=\"\"\n", ""},
        {"  PRETTY_NAME=\"Indented\"  \n", "Indented"},
        {"PRETTY_NAMES=\"Other\"\n", ""},
        {"PRETTY_NAME=\"Système ✈\"\n", "Système ✈"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // An absent name and an empty one compare equal here.
        EXPECT_EQ(osReleasePrettyName(c.text).value_or(QString()), c.name);
    }
}

TEST(OperatingSystemNameTest, TakesTheFirstFileThatNamesTheSystem)
{
    struct Case {
        const char* what;
        QByteArray etc, usrLib; // null: no file
        QString name;
    };
    const Case cases[] = {
        {"both", "PRETTY_NAME=\"Etc\"\n", "PRETTY_NAME=\"Lib\"\n", "Etc"},
        {"only the vendor's", {}, "PRETTY_NAME=\"Lib\"\n", "Lib"},
        {"no name in /etc", "NAME=x\n", "PRETTY_NAME=\"Lib\"\n", "Lib"},
        {"none", {}, {}, "OS inconnu"},
        {"neither names it", "NAME=x\n", "", "OS inconnu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchRoot root;
        for (const auto& [path, text] :
             {std::pair{"/etc/os-release", c.etc}, std::pair{"/usr/lib/os-release", c.usrLib}}) {
            // {} is a null array and makes no file, while "" is empty but not null and makes an
            // empty one.
            if (text.isNull())
                continue;
            // Drops the last part of the path: "/etc/os-release" gives "/etc".
            QDir().mkpath(root.path(QString(path).section('/', 0, -2)));
            QFile f(root.path(path));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        EXPECT_EQ(operatingSystemName(SystemPaths(root.path())), c.name);
    }
}

} // namespace
} // namespace zentrova
