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
    const InstallSettings none = InstallSettings::forProgramDir(scratch.path());
    EXPECT_TRUE(none.lookupUser.isEmpty());
    EXPECT_TRUE(none.lookupPassword.isEmpty());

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
