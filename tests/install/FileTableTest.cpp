/*
 * Checks the table of files to install and the path arithmetic behind their destinations.
 * Init_Tab_List_Files builds the table from a set of folders, FindItemsTabFile finds the run of
 * entries of one kind, and missingMediaFileMessage compares the table with the files on disk.
 * GetChemin and GetParentDir work on path text and are checked with plain tables of cases.
 */
#include "MediaFixture.h"
#include "install/InstallFileTable.h"
#include "install/InstallPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

InstallFolders foldersOn(const QString& media)
{
    InstallFolders f;
    // The final slash matters: the media check below joins Dir and Name with nothing between them.
    f.Appdir = media + "/";
    f.ApplicationDataFetchnewFile = "/home/anna/.local/share/zentrova2/fetchnewftp.ini";
    f.PolkitActionsDir = "/usr/share/polkit-1/actions/";
    return f;
}

} // namespace

// Entries of one kind sit side by side, so a kind is described by its first and last index,
// counted from 1 with both ends included: "pgm" {2, 9} is eight entries. An unknown or empty kind
// gives {0, 0}, which is no valid index.
TEST(FileTable, RunsOfEachKind)
{
    const TTabContent_Files table = Init_Tab_List_Files(foldersOn("/media"));
    const struct {
        const char* kind;
        ItemRange range;
    } cases[] = {
        {"uninst", {1, 1}}, {"pgm", {2, 9}},     {"polkit", {10, 11}},
        {"base", {12, 12}}, {"gdiplus", {0, 0}}, {"", {0, 0}},
    };
    for (const auto& c : cases) {
        const ItemRange got = FindItemsTabFile(c.kind, table);
        EXPECT_EQ(got, c.range) << c.kind << ": " << got.min << ".." << got.max;
    }
    EXPECT_EQ(table.entry(numdatabase).Name, "zentrova.fdb");
    EXPECT_EQ(FindItemsTabFile("pgm", TTabContent_Files()), ItemRange{});
}

TEST(FileTable, UpdateEntryRunsTheFetcherThroughTheLauncherWithTheUsersSettings)
{
    const TTabContent_Files table = Init_Tab_List_Files(foldersOn("/media"));
    const ItemRange pgm = FindItemsTabFile("pgm", table);
    // Points into table, so it holds only while table lives. It stays null when no shortcut
    // matches, and the assertion below then ends the test before the pointer is used.
    const TContent_Files* update = nullptr;
    for (int i = pgm.min; i <= pgm.max; ++i)
        if (table.entry(i).ShortCut == QStringLiteral("Recherche de mises à jour"))
            update = &table.entry(i);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->Name, "elevlaunch");
    EXPECT_EQ(update->Params, QStringList({"fetchnew", "/home/anna/.local/share/zentrova2/fetchnewftp.ini", "auto"}));
}

// Each file of the table, missing from an otherwise whole media, is the one
// the check names; with two missing, the first in table order.
TEST(FileTable, MediaCheckNamesTheFirstMissingFile)
{
    QTemporaryDir dir;
    ASSERT_EQ(test::makeInstallMedia(dir.path()), QString());
    const TTabContent_Files table = Init_Tab_List_Files(foldersOn(dir.path()));
    EXPECT_EQ(missingMediaFileMessage(table), QString());
    // Indexes run from 1 to count() inclusive. Each pass must leave the media whole again, because
    // the next one expects the message to name its own file and no other.
    for (int i = 1; i <= table.count(); ++i) {
        const QString path = table.entry(i).Dir + table.entry(i).Name;
        const QString kept = path + ".kept";
        ASSERT_TRUE(QFile::rename(path, kept)) << path.toStdString();
        EXPECT_EQ(missingMediaFileMessage(table), "Il manque sur le disque d'installation, le fichier : \r" + path +
                                                      ".\rLe programme d'installation va se terminer");
        // The first entry has no predecessor. For the others two files are now missing, i - 1 and
        // i, and the message has to move to the earlier one.
        if (i > 1) {
            const QString earlier = table.entry(i - 1).Dir + table.entry(i - 1).Name;
            ASSERT_TRUE(QFile::rename(earlier, earlier + ".kept"));
            EXPECT_TRUE(missingMediaFileMessage(table).contains(earlier + ".\r")) << i;
            ASSERT_TRUE(QFile::rename(earlier + ".kept", earlier));
        }
        ASSERT_TRUE(QFile::rename(kept, path));
    }
}

TEST(InstallPaths, Destinations)
{
    const struct {
        const char* base;
        const char* sub;
        bool slash;
        const char* expected;
    } cases[] = {
        {"/opt/Zentrova2/", "", true, "/opt/Zentrova2/"},
        {"/opt/Zentrova2", "", true, "/opt/Zentrova2/"},
        {"/opt/Zentrova2/", "", false, "/opt/Zentrova2"},
        {"/opt/Zentrova2/", "media", true, "/opt/Zentrova2/media/"},
        {"/opt/Zentrova2/", "media/", false, "/opt/Zentrova2/media"},
        // An absolute destination is kept, whatever the base.
        {"/opt/Zentrova2/", "/home/anna/.local/share/zentrova2", true, "/home/anna/.local/share/zentrova2/"},
        {"/opt/Zentrova2/", "/usr/share/polkit-1/actions/", false, "/usr/share/polkit-1/actions"},
        // "../" climbs out of the base, once per occurrence.
        {"/opt/Zentrova2/", "../shared", true, "/opt/shared/"},
        {"/opt/Zentrova2", "../../srv/z", true, "/srv/z/"},
        {"/opt/", "../x", true, "/x/"},
        {"/", "../x", false, "/x"},
        {"/", "", false, "/"},
    };
    // The last argument decides whether the result ends in a slash, whatever the inputs had; the
    // root alone stays "/". For "/opt/Zentrova2" with "../../srv/z", the first "../" leaves
    // "/opt", the second "/", and the rest gives "/srv/z/".
    for (const auto& c : cases)
        EXPECT_EQ(GetChemin(c.base, c.sub, c.slash), QString::fromUtf8(c.expected)) << c.base << " + " << c.sub;
}

// A final slash does not count as a level: "/opt/Zentrova2/" and "/opt/Zentrova2" both give
// "/opt". The result has no final slash except for the root, which is its own parent.
TEST(InstallPaths, ParentFolders)
{
    const struct {
        const char* dir;
        const char* parent;
    } cases[] = {
        {"/opt/Zentrova2/", "/opt"},
        {"/opt/Zentrova2", "/opt"},
        {"/opt/", "/"},
        {"/opt", "/"},
        {"/", "/"},
        {"/home/anna/.local/share/zentrova2/fetchnewftp.ini", "/home/anna/.local/share/zentrova2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetParentDir(c.dir), QString::fromUtf8(c.parent)) << c.dir;
}
