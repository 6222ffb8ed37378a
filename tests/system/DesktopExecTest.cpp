/*
 * Checks the Exec line of desktop files in both directions. desktopExecValue joins a program and
 * its arguments into one value and parseDesktopExecValue splits such a value again; both refuse by
 * returning no value. The first test sends lists through the two and has a whole entry validated,
 * the second gives the parser handwritten lines, and the third tries texts that cannot be written.
 */
#include "system/DesktopExec.h"
#include "system/DesktopEntry.h"

#include "support/ScratchFiles.h"
#include "system/DesktopFileValidation.h"

#include <gtest/gtest.h>

namespace zentrova {
namespace {

// What a launcher must hand the program, whatever the folders and settings
// paths hold; each line is also checked by Debian's validator.
TEST(DesktopExecTest, EveryArgumentComesBackFromTheFileUnchanged)
{
    // The first item of each list is the program. The rows go through spaces, quotes, dollar
    // signs, percent signs, backslashes, other scripts, white space with an empty argument, and
    // characters special to a shell.
    const QStringList cases[] = {
        {"/opt/Zentrova2/zentrova2"},
        {"/opt/Zentrova2/elevlaunch", "fetchnew", "/home/marc/.local/share/Zentrova2/fetchnewftp.ini", "auto"},
        {"/opt/mes programmes/elevlaunch", "/home/marc/Mes documents/fetch new.ini"},
        {"/opt/a\"b/prog", "say \"hi\"", "`uname`", "'single'"},
        {"/opt/$HOME/prog", "$PATH", "${x}", "cost: 5$"},
        {"/opt/100%/prog", "50%", "%f", "%%", "%U", "a%%b"},
        {"/opt/back\\slash/prog", "\\", "\\\\", "C:\\Programmes\\Zentrova2\\", "\\\"", "\\$"},
        {"/opt/Zentrova2/prog", "Désinstaller", "Ωmega ✈ 飛行機", "e\u0301"},
        {"/opt/p", "", " leading", "trailing ", "two  spaces", "tab\there", "line\nbreak", "cr\rhere"},
        {"/opt/p", "a;b", "a|b", "a&b", "<in>", "~user", "*?", "#hash", "(x)", "=", "plain-word_1.0"},
    };
    test::Scratch scratch;
    int n = 0;
    for (const QStringList& argv : cases) {
        SCOPED_TRACE(argv.join(QStringLiteral(" | ")).toStdString());
        const auto value = desktopExecValue(argv.first(), argv.mid(1));
        ASSERT_TRUE(value);
        EXPECT_EQ(parseDesktopExecValue(*value), argv) << value->toStdString();

        DesktopEntry entry{QStringLiteral("Entrée"), argv.first(), argv.mid(1), {}, {}};
        const QString file = scratch.path(QStringLiteral("case%1.desktop").arg(++n));
        test::writeFile(file, desktopEntryText(entry).value_or(QByteArray()));
        EXPECT_EQ(test::desktopFileValidation(file), QString()) << value->toStdString();
    }
}

// Lines written by others, as the quoting rules read them.
TEST(DesktopExecTest, ReadsLinesAsTheQuotingRulesSay)
{
    struct Case {
        QString value;
        std::optional<QStringList> argv;
    };
    // Two layers are undone in order: first the file format's string escapes, then the quoting.
    // Four backslashes inside quotes become two and then one. In the same way \\$ becomes \$ and
    // then a plain dollar, while a single \$ is refused because the first layer has no such
    // escape. An \s is a space before the line is split, so it separates arguments.
    const Case cases[] = {
        {R"(/usr/bin/prog "a b" c)", QStringList{"/usr/bin/prog", "a b", "c"}},
        {R"(prog "\\\\")", QStringList{"prog", "\\"}},
        {R"(prog "\\"quoted\\"")", QStringList{"prog", "\"quoted\""}},
        {R"(prog "\\$HOME" "\\`x\\`")", QStringList{"prog", "$HOME", "`x`"}},
        {R"(prog 100%% "50%%")", QStringList{"prog", "100%", "50%"}},
        {R"(prog "a\nb" "c\td")", QStringList{"prog", "a\nb", "c\td"}},
        {R"(prog  two   spaces )", QStringList{"prog", "two", "spaces"}},
        {R"(prog\sseparate)", QStringList{"prog", "separate"}},
        {R"(prog "")", QStringList{"prog", ""}},
        {R"("/opt/my prog")", QStringList{"/opt/my prog"}},
        // Refused: what the rules leave without a meaning, or a field code.
        {R"(prog $HOME)", std::nullopt},
        {R"(prog it's)", std::nullopt},
        {R"(prog a\\b)", std::nullopt},
        {R"(prog "unclosed)", std::nullopt},
        {R"(prog "a"b)", std::nullopt},
        {R"(prog "\\x")", std::nullopt},
        {R"(prog "a\$b")", std::nullopt},
        {R"(prog a\)", std::nullopt},
        {R"(prog %f)", std::nullopt},
        {R"(prog 50%)", std::nullopt},
        {"prog \x01", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // No value differs from an empty list here, so an empty or blank line has to be refused
        // and not read as a command without words.
        EXPECT_EQ(parseDesktopExecValue(c.value), c.argv);
    }
}

TEST(DesktopExecTest, RefusesWhatAFileCannotCarry)
{
    // Tab, line feed and carriage return can be written as escapes, as the first test shows, but
    // this character cannot. The z also ends the hexadecimal escape, which would take in a
    // following letter from a to f.
    const QString control = QStringLiteral("a\x01z");
    EXPECT_FALSE(desktopExecValue(QStringLiteral("/opt/p"), {control}));
    EXPECT_FALSE(desktopExecValue(QStringLiteral("/opt/p\x7f"), {}));
    // An empty program is refused, although an empty argument is accepted.
    EXPECT_FALSE(desktopExecValue(QString(), {QStringLiteral("x")}));
    // The whole entry is refused when one text in it cannot be written, be it the name or a later
    // field, and also when the name is empty.
    EXPECT_FALSE(desktopEntryText({control, QStringLiteral("/opt/p"), {}, {}, {}}));
    EXPECT_FALSE(desktopEntryText({QStringLiteral("n"), QStringLiteral("/opt/p"), {}, control, {}}));
    EXPECT_FALSE(desktopEntryText({QString(), QStringLiteral("/opt/p"), {}, {}, {}}));
    EXPECT_FALSE(directoryEntryText(QStringLiteral("n"), control));
}

} // namespace
} // namespace zentrova
