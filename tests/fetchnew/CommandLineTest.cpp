/*
 * Checks how the fetcher's arguments become a settings path, the automatic and unattended flags
 * and an error text. The parser is given the default path and a function that tells whether a file
 * exists, so the table needs no real files; a last test passes the real function to it.
 */
#include "fetchnew/FetchnewCommandLine.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace zentrova {
namespace {

// One row of the table. The last field only says whether an error text is expected, not which one.
struct LineCase {
    QStringList arguments;
    const char* settings; // expected settings path
    bool automatic;
    bool unattended;
    bool error;
};

TEST(FetchnewCommandLine, SettingsAndAutoInEitherOrder)
{
    const QString def = QStringLiteral("/opt/zentrova2/ftp.ini");
    // Files that exist: the two settings files; "auto" is a file too in one case.
    const auto exists = [](const QString& p) {
        return p == QLatin1String("/home/u/fetchnewftp.ini") || p == QLatin1String("other.ini");
    };
    const QString ini = QStringLiteral("/home/u/fetchnewftp.ini");
    // The rows fix these rules: the first argument that names an existing file wins, otherwise the
    // default is used; "auto" counts in any case but only as a whole word; a third argument
    // besides --unattended makes the parser drop both the file and "auto". An error is expected
    // exactly where --unattended comes without a valid "auto".
    const QList<LineCase> cases = {
        {{}, "/opt/zentrova2/ftp.ini", false, false, false},
        {{ini, "auto"}, "/home/u/fetchnewftp.ini", true, false, false},
        {{"AUTO", ini}, "/home/u/fetchnewftp.ini", true, false, false},
        {{ini}, "/home/u/fetchnewftp.ini", false, false, false},
        {{"Auto"}, "/opt/zentrova2/ftp.ini", true, false, false},
        {{"nothing"}, "/opt/zentrova2/ftp.ini", false, false, false},
        {{"/missing.ini", "auto"}, "/opt/zentrova2/ftp.ini", true, false, false},
        {{ini, "other.ini"}, "/home/u/fetchnewftp.ini", false, false, false},
        {{"x", "other.ini"}, "other.ini", false, false, false},
        {{"auto", "auto"}, "/opt/zentrova2/ftp.ini", true, false, false},
        {{ini, "auto", "x"}, "/opt/zentrova2/ftp.ini", false, false, false},
        {{ini, "autox"}, "/home/u/fetchnewftp.ini", false, false, false},
        {{ini, "auto", "--unattended"}, "/home/u/fetchnewftp.ini", true, true, false},
        {{"--unattended", "auto", ini}, "/home/u/fetchnewftp.ini", true, true, false},
        {{"--unattended", ini}, "/home/u/fetchnewftp.ini", false, true, true},
        {{"--unattended"}, "/opt/zentrova2/ftp.ini", false, true, true},
        {{ini, "auto", "x", "--unattended"}, "/opt/zentrova2/ftp.ini", false, true, true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const FetchnewCommandLine line = parseFetchnewCommandLine(c.arguments, def, exists);
        EXPECT_EQ(line.settingsPath, QString::fromUtf8(c.settings));
        EXPECT_EQ(line.automatic, c.automatic);
        EXPECT_EQ(line.unattended, c.unattended);
        EXPECT_EQ(!line.error.isEmpty(), c.error);
    }
}

// /tmp exists but is a folder, so the default path is kept, while "auto" after it still counts.
TEST(FetchnewCommandLine, AFolderIsNotASettingsFile)
{
    const FetchnewCommandLine line =
        parseFetchnewCommandLine({QStringLiteral("/tmp"), QStringLiteral("auto")}, "def.ini", namesExistingFile);
    EXPECT_EQ(line.settingsPath, "def.ini");
    EXPECT_TRUE(line.automatic);
}

} // namespace
} // namespace zentrova
