#include "platform/InstallSettings.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

using namespace zentrova;

TEST(InstallSettings, ShippedFileHoldsTheInstallationDefaults)
{
    const InstallSettings s = InstallSettings::load(QStringLiteral(ZENTROVA_SHIPPED_INSTALL_SETTINGS));
    EXPECT_EQ(s.lookupUser, "TEST");
    EXPECT_EQ(s.lookupPassword, "kolb");
    EXPECT_EQ(s.factorySysdbaPassword1, "plinthou");
    EXPECT_EQ(s.factorySysdbaPassword2, "plinthour");
}

TEST(InstallSettings, ReadFromTheProgramFolderAndWrittenBack)
{
    test::Scratch scratch;
    InstallSettings s;
    s.lookupUser = "LOOKUP";
    s.lookupPassword = "secret";
    s.factorySysdbaPassword1 = "a";
    s.factorySysdbaPassword2 = "b";
    ASSERT_TRUE(s.save(scratch.path(InstallSettings::fileName())));
    const InstallSettings back = InstallSettings::forProgramDir(scratch.path());
    EXPECT_EQ(back.lookupUser, "LOOKUP");
    EXPECT_EQ(back.lookupPassword, "secret");
    EXPECT_EQ(back.factorySysdbaPassword1, "a");
    EXPECT_EQ(back.factorySysdbaPassword2, "b");
}

// Without the file, or without a key, the factory values hold: the login
// still lists users through the installer's lookup account and suggests the
// server's first passwords.
TEST(InstallSettings, MissingFileOrKeysGiveTheFactoryValues)
{
    test::Scratch scratch;
    const InstallSettings none = InstallSettings::forProgramDir(scratch.path());
    EXPECT_EQ(none.lookupUser, "TEST");
    EXPECT_EQ(none.lookupPassword, "kolb");
    EXPECT_EQ(none.factorySysdbaPassword1, "plinthou");
    EXPECT_EQ(none.factorySysdbaPassword2, "plinthour");

    test::writeFile(scratch.path(InstallSettings::fileName()),
                    "[LOOKUP]\nUSER=LECTEUR\n[SYSDBA]\nFACTORY_PASSWORD_2=\n");
    const InstallSettings some = InstallSettings::forProgramDir(scratch.path());
    EXPECT_EQ(some.lookupUser, "LECTEUR");
    EXPECT_EQ(some.lookupPassword, "kolb");
    EXPECT_EQ(some.factorySysdbaPassword1, "plinthou");
    EXPECT_EQ(some.factorySysdbaPassword2, ""); // written empty on purpose: kept
}
