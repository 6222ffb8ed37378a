/*
 * Exercises the scale parameters kept in the single row of TBPARAM, and the logo that goes with
 * them. GetParam reads the row and writes the logo to logo.jpg in the image folder; UpdateParam
 * merges the record back, taking the logo from the file named in LOGO_FILENAME. The tests follow
 * that round trip, the reading of the calibration date alone, the error texts, and what two
 * workstations do to each other through the shared file and the shared row.
 */
#include "support/ConnectedModule.h"
#include "support/FileIdentity.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zentrova;

using ParamStore = test::ConnectedModule;

TEST_F(ParamStore, FirstUpdateInsertsThenUpdatesTheOneRow)
{
    bool trtok = false;
    TParam p = dm->GetParam(true, trtok);
    EXPECT_TRUE(trtok);
    // An empty table is a successful read with empty fields, not an error.
    EXPECT_EQ(p.CR, "0");
    EXPECT_TRUE(p.BAL_TYPE.isEmpty());

    const QString logo = dm->MesDocDir + "logo-club.jpg";
    // The length is given explicitly, 2 marker bytes and 18 characters. The content need not be a
    // real picture, since the store hands back the same bytes.
    test::writeFile(logo, QByteArray("\xff\xd8 not really a jpeg", 20));
    p.BAL_TYPE = "Balance Intercomp";
    p.BAL_SN = "SN-42";
    p.BAL_DER_ETAL = "15/03/2011";
    p.LOGO_FILENAME = logo;
    ASSERT_TRUE(dm->UpdateParam(p, true));
    EXPECT_EQ(p.MSG, "Mise à jour effectuée");
    EXPECT_EQ(countFromElsewhere("TBPARAM"), 1);
    // Read as a date and not as text, which proves that the day-first string was converted: 15/03
    // is 15 March.
    EXPECT_EQ(scalarFromElsewhere("SELECT BAL_DER_ETAL FROM TBPARAM").toDate(), QDate(2011, 3, 15));

    TParam back = dm->GetParam(true, trtok);
    EXPECT_EQ(back.BAL_TYPE, "Balance Intercomp");
    EXPECT_EQ(back.BAL_DER_ETAL, "15/03/2011");
    // The path read back is the working copy in the image folder, not the file the logo was saved
    // from.
    EXPECT_EQ(back.LOGO_FILENAME, dm->appimagedir + "logo.jpg");
    EXPECT_EQ(test::readFile(back.LOGO_FILENAME), test::readFile(logo));

    // without a date and without a logo file: both go to null
    back.BAL_DER_ETAL = "  /  /    ";
    back.LOGO_FILENAME.clear();
    ASSERT_TRUE(dm->UpdateParam(back, true));
    EXPECT_EQ(countFromElsewhere("TBPARAM", "BAL_DER_ETAL IS NULL AND LOGO IS NULL"), 1);
    EXPECT_EQ(countFromElsewhere("TBPARAM"), 1);
    back = dm->GetParam(true, trtok);
    EXPECT_TRUE(back.LOGO_FILENAME.isEmpty());
    // With no logo in the row, the read also removes the working copy left by the earlier one.
    EXPECT_FALSE(QFile::exists(dm->appimagedir + "logo.jpg"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The sheet's calibration reminder reads the date alone: the logo working
// file the parameters screen may be showing stays as it is.
TEST_F(ParamStore, CalibrationDateReadAlone)
{
    // An empty string means there is no date, whether the row is missing or the column is null.
    // nullopt is kept for a read that failed, so callers must tell the two apart.
    EXPECT_EQ(dm->GetDateEtalonnage(true), std::optional<QString>(""));
    admin({"INSERT INTO TBPARAM (BAL_TYPE, BAL_DER_ETAL, LOGO) VALUES ('Balance', '2011-03-15', 'jpeg bytes')"});
    const QString logo = dm->appimagedir + "logo.jpg";
    // Differs from the bytes in the LOGO column, so a read that refreshed the working file would
    // be noticed.
    test::writeFile(logo, "shown on the screen");
    EXPECT_EQ(dm->GetDateEtalonnage(true), std::optional<QString>("15/03/2011"));
    EXPECT_EQ(test::readFile(logo), "shown on the screen");
    EXPECT_FALSE(dm->IBTransaction.active());
    EXPECT_TRUE(messages.shown.isEmpty());

    admin({"UPDATE TBPARAM SET BAL_DER_ETAL = NULL"});
    EXPECT_EQ(dm->GetDateEtalonnage(true), std::optional<QString>(""));

    admin({"DROP TABLE TBPARAM"});
    EXPECT_EQ(dm->GetDateEtalonnage(true), std::nullopt);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur dans SELECT BAL_DER_ETAL\r\nFROM TBPARAM \r\n"))
        << messages.shown[0].text.toStdString();
}

// Every run reads the logo into the same image folder, where another run
// may be printing it: a read leaves an unchanged logo as it is, a changed
// one is replaced whole, and a read that fails leaves it alone.
TEST_F(ParamStore, TheSharedLogoIsReplacedOnlyWhenItChanges)
{
    // The file is large on purpose: the reader opened further down takes 10 bytes first, and the
    // rest must still come from the disk and not from its buffer.
    const QString club = dm->MesDocDir + "club.jpg";
    test::writeFile(club, QByteArray(50000, 'c'));
    bool trtok = false;
    TParam p = dm->GetParam(true, trtok);
    p.LOGO_FILENAME = club;
    ASSERT_TRUE(dm->UpdateParam(p, true));

    const QString logo = dm->GetParam(true, trtok).LOGO_FILENAME;
    ASSERT_EQ(logo, dm->appimagedir + "logo.jpg");
    ASSERT_TRUE(test::ageFile(logo));
    const test::FileIdentity first = test::fileIdentity(logo);
    const std::unique_ptr<TDataModule1> second = anotherWorkstation();
    EXPECT_EQ(second->GetParam(true, trtok).LOGO_FILENAME, logo);
    EXPECT_EQ(dm->GetParam(true, trtok).LOGO_FILENAME, logo);
    // Two reads, one from each workstation, found the same logo and did not touch the file.
    EXPECT_EQ(test::fileIdentity(logo), first);

    // Stands for another run in the middle of printing: the file stays open while the logo changes
    // under it.
    QFile printing(logo);
    ASSERT_TRUE(printing.open(QIODevice::ReadOnly));
    ASSERT_EQ(printing.read(10), QByteArray(10, 'c'));
    test::writeFile(club, QByteArray(40000, 'd'));
    p.LOGO_FILENAME = club;
    ASSERT_TRUE(dm->UpdateParam(p, true));
    EXPECT_EQ(second->GetParam(true, trtok).LOGO_FILENAME, logo);
    EXPECT_EQ(test::readFile(logo), QByteArray(40000, 'd'));
    // A new inode shows that a new file took the name instead of the old one being overwritten.
    // That is why the open reader still gets its remaining 49990 old bytes.
    EXPECT_NE(test::fileIdentity(logo).inode, first.inode);
    EXPECT_EQ(printing.readAll(), QByteArray(50000 - 10, 'c'));
    // Hidden files are listed too, so a temporary file left by the replacement would show up.
    EXPECT_EQ(QDir(dm->appimagedir).entryList(QDir::Files | QDir::Hidden), QStringList{"logo.jpg"});

    // Renaming a column that GetParam selects makes its statement fail while the row and its logo
    // remain.
    admin({"ALTER TABLE TBPARAM ALTER COLUMN BAL_SN TO BAL_SERIAL"});
    EXPECT_TRUE(dm->GetParam(true, trtok).LOGO_FILENAME.isEmpty());
    EXPECT_FALSE(trtok);
    EXPECT_EQ(test::readFile(logo), QByteArray(40000, 'd'));
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(ParamStore, FailuresReportInTheirForms)
{
    admin({"DROP TABLE TBPARAM"});
    bool trtok = true;
    TParam p = dm->GetParam(true, trtok);
    EXPECT_FALSE(trtok);
    EXPECT_EQ(p.CR, "-1");
    EXPECT_FALSE(p.MSG.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    // In a read error the statement comes first and the reason last. The CASE yields null for a
    // logo over 67108864 bytes, and the second OCTET_LENGTH still gives its size.
    EXPECT_EQ(messages.shown[0].text,
              "Erreur dans SELECT BAL_TYPE,BAL_SN,BAL_DER_ETAL,"
              "CASE WHEN OCTET_LENGTH(LOGO) <= 67108864 THEN LOGO END,OCTET_LENGTH(LOGO)\r\nFROM TBPARAM \r\n\r" +
                  p.MSG);

    messages.clear();
    EXPECT_FALSE(dm->UpdateParam(p, true));
    EXPECT_EQ(p.CR, "-1");
    ASSERT_EQ(messages.shown.size(), 1);
    // A save error has the opposite order: the reason, then the statement.
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur\r" + p.MSG + "\rdans\rMERGE INTO TBPARAM\r\n"))
        << messages.shown[0].text.toStdString();
}

TEST_F(ParamStore, TheDatabaseHoldsOneRowAtMost)
{
    admin({"INSERT INTO TBPARAM (BAL_TYPE) VALUES ('first')"});
    // The second statement copies the existing row with another serial number, so the limit must
    // hold for rows that differ as well as for INSERT ... SELECT.
    for (const QString second : {"INSERT INTO TBPARAM (BAL_TYPE) VALUES ('second')",
                                 "INSERT INTO TBPARAM (BAL_TYPE, BAL_SN) SELECT BAL_TYPE, 'copy' FROM TBPARAM"}) {
        EXPECT_FALSE(test::runAsAdmin(db, {second}).isEmpty()) << second.toStdString();
    }
    EXPECT_EQ(countFromElsewhere("TBPARAM"), 1);
}

// A database made before the one-row index still saves its parameters, in
// its one row.
TEST_F(ParamStore, ADatabaseWithoutTheIndexKeepsWorking)
{
    // Without the index nothing in the table stops a second row, so the MERGE itself must find the
    // existing one: the first pass inserts, the second updates.
    admin({"DROP INDEX TBPARAM_ONE_ROW"});
    bool trtok = false;
    for (const char* type : {"Balance A", "Balance B"}) {
        TParam p = dm->GetParam(true, trtok);
        ASSERT_TRUE(trtok);
        p.BAL_TYPE = type;
        EXPECT_TRUE(dm->UpdateParam(p, true)) << p.MSG.toStdString();
    }
    EXPECT_EQ(countFromElsewhere("TBPARAM"), 1);
    EXPECT_EQ(countFromElsewhere("TBPARAM", "BAL_TYPE = 'Balance B'"), 1);
}

TEST_F(ParamStore, TwoWorkstationsSavingAtOnceLeaveOneRow)
{
    const std::unique_ptr<TDataModule1> workstation = anotherWorkstation();
    TDataModule1& other = *workstation;
    // The other workstation has read the empty parameters and keeps its
    // transaction open while this one saves first.
    bool trtok = false;
    // Passing false leaves the transaction open after the read, so this workstation goes on seeing
    // the table as empty.
    TParam theirs = other.GetParam(false, trtok);
    ASSERT_TRUE(trtok);
    TParam mine = dm->GetParam(true, trtok);
    mine.BAL_TYPE = "Balance A";
    ASSERT_TRUE(dm->UpdateParam(mine, true));

    theirs.BAL_TYPE = "Balance B";
    const bool saved = other.UpdateParam(theirs, false);
    // If the refused save left the transaction open, commit it, so that a row it might have
    // written is counted below.
    if (other.IBTransaction.active())
        other.IBTransaction.commit();
    EXPECT_EQ(countFromElsewhere("TBPARAM"), 1);
    // what it read is gone by the time it writes: its save is refused
    EXPECT_FALSE(saved);
    EXPECT_EQ(theirs.CR, "-1");
    // The row is still the one saved first, untouched by the refused save.
    EXPECT_EQ(countFromElsewhere("TBPARAM", "BAL_TYPE = 'Balance A'"), 1);
}
