/*
 * Checks what constructing a TDataModule1 does before any database is opened: it picks the data
 * folder, creates the working folders, sets the initial field values and fixes the number format
 * of the process. Each module is built on scratch folders, so whatever should influence the
 * constructor has to be in place before the module is declared.
 */
#include "store/TDataModule1.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace zentrova;

TEST(DataFolders, ParamIniDecidesBetweenTheTwoFolderNames)
{
    // The older name wins in one case alone, when its folder has param.ini and the newer one does
    // not. With both or neither, zentrova2 is chosen.
    const struct {
        bool iniInNew;
        bool iniInOld;
        const char* chosen;
    } cases[] = {
        {true, true, "zentrova2"},
        {false, true, "zentrova"},
        {true, false, "zentrova2"},
        {false, false, "zentrova2"},
    };
    for (const auto& c : cases) {
        // A new scratch for each case, since files and folders left by one would decide the next.
        test::Scratch scratch;
        const PlatformFolders f = scratch.folders();
        if (c.iniInNew)
            test::writeFile(f.localAppData + "/zentrova2/param.ini", "[SERVER]\n");
        if (c.iniInOld)
            test::writeFile(f.localAppData + "/zentrova/param.ini", "[SERVER]\n");
        TDataModule1 dm(f);
        const QString expected = f.localAppData + "/" + c.chosen;
        EXPECT_EQ(dm.ApplicationDataDir, expected) << c.iniInNew << c.iniInOld;
        // the working subfolders follow the chosen folder
        EXPECT_EQ(dm.appimagedir, expected + "/image/");
        EXPECT_EQ(dm.appbindir, expected + "/bin/");
        EXPECT_TRUE(QDir(dm.appimagedir).exists());
        EXPECT_TRUE(QDir(dm.appbindir).exists());
    }
}

TEST(DataFolders, CreatesFoldersAndSetsTheInitialState)
{
    test::Scratch scratch;
    const PlatformFolders f = scratch.folders();
    TDataModule1 dm(f);
    EXPECT_TRUE(QDir(f.localAppData + "/zentrova2").exists());
    EXPECT_EQ(dm.ApplicationDir, f.programDir + "/");
    EXPECT_EQ(dm.ModeleDir, f.programDir + "/modele/");
    EXPECT_TRUE(QDir(dm.ModeleDir).exists());
    EXPECT_EQ(dm.MesDocDir, f.documents + "/");
    EXPECT_EQ(dm.SQLROLECHOISI, "ZENTROVA");
    EXPECT_TRUE(dm.monprotocol.isEmpty());
    EXPECT_TRUE(dm.serveurname.isEmpty());
    EXPECT_TRUE(dm.basepath.isEmpty());
    // Construction neither connects nor names a database.
    EXPECT_FALSE(dm.IBDatabase.connected());
    EXPECT_TRUE(dm.IBDatabase.databaseName().isEmpty());
}

TEST(DataFolders, AFolderThatCannotBeMadeIsNoErrorAtStartUp)
{
    test::Scratch scratch;
    PlatformFolders f = scratch.folders();
    // A plain file as parent makes folder creation fail whatever rights the user has, which a
    // read-only folder would not do for an administrator.
    test::writeFile(scratch.path("blocker"), "a file where a folder should be");
    f.localAppData = scratch.path("blocker");
    TDataModule1 dm(f);
    // The path is still set as if the folder existed.
    EXPECT_EQ(dm.ApplicationDataDir, scratch.path("blocker") + "/zentrova2");
    EXPECT_FALSE(QDir(dm.ApplicationDataDir).exists());
}

TEST(ProcessFormats, DecimalPointWhateverTheUserLocale)
{
    // Set before the module is built, so that the constructor has a decimal comma to replace; on
    // an English system the test could otherwise pass without it.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    test::Scratch scratch;
    TDataModule1 dm(scratch.folders());
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1234.50");
    EXPECT_DOUBLE_EQ(QLocale().toDouble("2.75"), 2.75);
    char buffer[32];
    // The C library keeps its own locale apart from Qt's, so printing and parsing are checked
    // there as well.
    std::snprintf(buffer, sizeof buffer, "%.2f", 2.5);
    EXPECT_STREQ(buffer, "2.50");
    EXPECT_DOUBLE_EQ(std::strtod("0.25", nullptr), 0.25);
}
