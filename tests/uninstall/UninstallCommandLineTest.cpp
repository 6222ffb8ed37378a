/*
 * Runs parseUninstallArguments() over a table of argument lists, expecting from each row either a
 * refusal whose message contains a given text, or a mode together with the set of things to
 * remove.
 */
#include "uninstall/UninstallCommandLine.h"

#include <gtest/gtest.h>

namespace zentrova {
namespace {

TEST(UninstallCommandLineTest, ArgumentsGiveTheModeAndWhatIsRemoved)
{
    struct Case {
        QStringList arguments;
        bool unattended;
        UninstallChoice choice; // firebird, database, software
        const char* error;      // a part of the message; empty when understood
    };
    // Without --remove the choice is the software alone. A name given twice counts once, so
    // "software,software" is accepted, but "software," is refused for the element after its comma,
    // and "Software" because case matters.
    const Case cases[] = {
        {{}, false, {false, false, true}, ""},
        {{"--unattended"}, true, {false, false, true}, ""},
        {{"--unattended", "--remove", "database"}, true, {false, true, false}, ""},
        {{"--remove", "firebird,software,database", "--unattended"}, true, {true, true, true}, ""},
        {{"--unattended", "--remove", "software,software"}, true, {false, false, true}, ""},
        {{"--remove", "software"}, false, {}, "ne va qu'avec --unattended"},
        {{"--unattended", "--remove"}, true, {}, "attend une seule liste"},
        {{"--unattended", "--remove", "software", "--remove", "database"}, true, {}, "attend une seule liste"},
        {{"--unattended", "--remove", "software,"}, true, {}, "élément inconnu dans --remove : "},
        {{"--unattended", "--remove", "Software"}, true, {}, "élément inconnu dans --remove : Software"},
        {{"--unattended", "--remove", "all"}, true, {}, "élément inconnu dans --remove : all"},
        {{"--force"}, false, {}, "argument inconnu : --force"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const UninstallOptions options = parseUninstallArguments(c.arguments);
        EXPECT_TRUE(options.error.contains(QString::fromUtf8(c.error))) << options.error.toStdString();
        // contains() is true for an empty text whatever the message, so this check is what proves
        // that an accepted row gave no error.
        EXPECT_EQ(options.error.isEmpty(), *c.error == '\0');
        // After a refusal the mode and choice are not compared, so their values in the refused
        // rows demand nothing of the parser.
        if (!options.error.isEmpty())
            continue;
        EXPECT_EQ(options.unattended, c.unattended);
        EXPECT_EQ(options.choice.firebird, c.choice.firebird);
        EXPECT_EQ(options.choice.database, c.choice.database);
        EXPECT_EQ(options.choice.software, c.choice.software);
    }
}

} // namespace
} // namespace zentrova
