/*
 * Checks that CreateIniFile writes the application's param.ini for the user who asked for the
 * installation. The fixture makes a home for a test account under a scratch root, and the tests
 * look at the data folder inside it. They cover a new file, an existing one whose other content
 * must survive, and a link in the file's place. Changing owners needs rights an ordinary user
 * lacks.
 */
#include "TestAccount.h"

#include "install/InstallParamIni.h"
#include "platform/IniFile.h"
#include "store/ParamIni.h"
#include "support/ScratchFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

class InstallParamIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(account_.ok()) << account_.error().toStdString();
        home_ = root_.makeHome(account_);
        // The scratch root is passed here so that the account is looked up there, where makeHome
        // has just put its home.
        user_ = InvokingUser::fromUid(account_.uid(), SystemPaths(root_.path()));
        ASSERT_TRUE(user_.isValid());
        dataDir_ = home_ + "/.local/share/zentrova2";
    }
    test::TestAccount account_;
    test::ScratchRoot root_;
    InvokingUser user_;
    QString home_;
    QString dataDir_;
};

TEST_F(InstallParamIniTest, NewFileIsTheUsersAndTheApplicationReadsIt)
{
    ASSERT_TRUE(CreateIniFile(user_, "/srv/Bases Zentrova").ok);
    const ParamIni read = ParamIni::read(dataDir_);
    EXPECT_EQ(read.protocolItem(), "LOCAL");
    EXPECT_EQ(read.server, "127.0.0.1");
    EXPECT_EQ(read.path, "/srv/Bases Zentrova/zentrova.fdb");
    EXPECT_EQ(read.user, "SYSDBA");
    // The folders made on the way must belong to the user as well, or the application could not
    // write there later. lstat looks at the entry itself rather than at a link's target.
    for (const QString& path : {dataDir_, dataDir_ + "/param.ini", home_ + "/.local"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        EXPECT_EQ(st.st_uid, account_.uid()) << path.toStdString();
    }
}

TEST_F(InstallParamIniTest, SecondInstallationReplacesTheFourKeysAndKeepsTheRest)
{
    test::writeFile(dataDir_ + "/param.ini", "; kept comment\n[SERVER]\nPROTOCOL=TCP/IP\nNAME_OR_IP=serveur\n"
                                             "[DATABASE]\nPATH=/old/zentrova.fdb\nUSER=MARC\n[AUTRE]\nCLE=valeur\n");
    // The file was created by the test's own process; this hands it to the account, as if the
    // user's application had written it.
    ASSERT_EQ(::chown(QFile::encodeName(dataDir_ + "/param.ini").constData(), account_.uid(), account_.gid()), 0);
    ASSERT_TRUE(CreateIniFile(user_, "/new").ok);
    const IniFile ini = IniFile::load(dataDir_ + "/param.ini");
    EXPECT_EQ(ini.value("SERVER", "PROTOCOL"), "LOCAL");
    EXPECT_EQ(ini.value("SERVER", "NAME_OR_IP"), "127.0.0.1");
    EXPECT_EQ(ini.value("DATABASE", "PATH"), "/new/zentrova.fdb");
    EXPECT_EQ(ini.value("DATABASE", "USER"), "SYSDBA");
    EXPECT_EQ(ini.value("AUTRE", "CLE"), "valeur");
    EXPECT_TRUE(test::readFile(dataDir_ + "/param.ini").startsWith("; kept comment\n"));
}

// A link the user planted at the name sends nothing elsewhere.
TEST_F(InstallParamIniTest, PlantedLinkIsNotFollowed)
{
    test::Scratch elsewhere;
    test::writeFile(elsewhere.path("target"), "untouched");
    // Written only to bring the data folder into being; symlink does not create parent folders.
    test::writeFile(dataDir_ + "/keep", "");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path("target")).constData(),
                        QFile::encodeName(dataDir_ + "/param.ini").constData()),
              0);
    EXPECT_FALSE(CreateIniFile(user_, "/new").ok);
    EXPECT_EQ(test::readFile(elsewhere.path("target")), "untouched");
}

} // namespace
} // namespace zentrova
