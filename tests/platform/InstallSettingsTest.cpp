/*
 * Checks the settings kept in a file of the program folder: the round trip through save, the
 * values that hold when something is missing, and the accepted range of the calibration's
 * validity. The tests write under the name given by fileName(), where forProgramDir looks. A text
 * key written empty stays empty, while an empty number of months falls back to the default.
 */
#include "platform/InstallSettings.h"
#include "support/ScratchFiles.h"

#include <gtest/gtest.h>

using namespace zentrova;

TEST(InstallSettings, ShippedFileHoldsTheInstallationDefaults)
{
    // The macro must expand to a string literal, as QStringLiteral accepts nothing else. The
    // expected values are the same as those for a missing file below, so a changed default has to
    // change in the shipped file, in the code and in both tests.
    const InstallSettings s = InstallSettings::load(QStringLiteral(ZENTROVA_SHIPPED_INSTALL_SETTINGS));
    EXPECT_EQ(s.lookupUser, "TEST");
    EXPECT_EQ(s.lookupPassword, "kolb");
    EXPECT_EQ(s.factorySysdbaPassword1, "plinthou");
    EXPECT_EQ(s.factorySysdbaPassword2, "plinthour");
    EXPECT_EQ(s.calibrationValidityMonths, 12);
}

TEST(InstallSettings, ReadFromTheProgramFolderAndWrittenBack)
{
    test::Scratch scratch;
    // Each value differs from its default and from the others, so a key that is lost or swapped on
    // the way cannot go unnoticed.
    InstallSettings s;
    s.lookupUser = "LOOKUP";
    s.lookupPassword = "secret";
    s.factorySysdbaPassword1 = "a";
    s.factorySysdbaPassword2 = "b";
    s.calibrationValidityMonths = 24;
    ASSERT_TRUE(s.save(scratch.path(InstallSettings::fileName())));
    const InstallSettings back = InstallSettings::forProgramDir(scratch.path());
    EXPECT_EQ(back.lookupUser, "LOOKUP");
    EXPECT_EQ(back.lookupPassword, "secret");
    EXPECT_EQ(back.factorySysdbaPassword1, "a");
    EXPECT_EQ(back.factorySysdbaPassword2, "b");
    EXPECT_EQ(back.calibrationValidityMonths, 24);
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
    EXPECT_EQ(none.calibrationValidityMonths, 12);

    test::writeFile(scratch.path(InstallSettings::fileName()),
                    "[LOOKUP]\nUSER=LECTEUR\n[SYSDBA]\nFACTORY_PASSWORD_2=\n");
    // Fallback works key by key: [SYSDBA] is present, but its first password is not, so only that
    // one takes the factory value.
    const InstallSettings some = InstallSettings::forProgramDir(scratch.path());
    EXPECT_EQ(some.lookupUser, "LECTEUR");
    EXPECT_EQ(some.lookupPassword, "kolb");
    EXPECT_EQ(some.factorySysdbaPassword1, "plinthou");
    EXPECT_EQ(some.factorySysdbaPassword2, ""); // written empty on purpose: kept
}

// The calibration's validity is typed by hand into the file: anything that
// is not a sensible number of months gives the usual year.
TEST(InstallSettings, CalibrationValidityInMonths)
{
    // The range is 1 to 1200, both included: 0 and 1201 give 12. "1.5" must not be cut to 1, and
    // the last number, too large for a 32-bit int, must not wrap round into the range.
    const struct {
        const char* line; // nullptr: no key at all
        int months;
    } cases[] = {
        {nullptr, 12},
        {"VALIDITE_ETALONNAGE_MOIS=6", 6},
        {"validite_etalonnage_mois= 24 ", 24},
        {"VALIDITE_ETALONNAGE_MOIS=1", 1},
        {"VALIDITE_ETALONNAGE_MOIS=1200", 1200},
        {"VALIDITE_ETALONNAGE_MOIS=", 12},
        {"VALIDITE_ETALONNAGE_MOIS=douze", 12},
        {"VALIDITE_ETALONNAGE_MOIS=12 mois", 12},
        {"VALIDITE_ETALONNAGE_MOIS=1.5", 12},
        {"VALIDITE_ETALONNAGE_MOIS=0", 12},
        {"VALIDITE_ETALONNAGE_MOIS=-6", 12},
        {"VALIDITE_ETALONNAGE_MOIS=1201", 12},
        {"VALIDITE_ETALONNAGE_MOIS=99999999999", 12},
    };
    for (const auto& c : cases) {
        test::Scratch scratch;
        // Without a key the [BALANCE] section is still there, followed by a blank line.
        const QByteArray text = "[LOOKUP]\nUSER=TEST\n[BALANCE]\n" + QByteArray(c.line ? c.line : "") + "\n";
        test::writeFile(scratch.path(InstallSettings::fileName()), text);
        EXPECT_EQ(InstallSettings::forProgramDir(scratch.path()).calibrationValidityMonths, c.months)
            << (c.line ? c.line : "(no key)");
    }
}
