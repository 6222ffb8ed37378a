/*
 * Runs the data module's aircraft calls against a real database and checks both what they return
 * and what ends up stored. Aircraft rows go in through UpdateAvionById, while weighings and their
 * types are written by direct SQL through admin, so a test decides exactly which weighing exists,
 * is archived or serves as reference. Results are then read back through the module or by
 * countFromElsewhere and scalarFromElsewhere. The inherited dm and messages are shared by all
 * steps of a test, so shown messages pile up until cleared.
 */
#include "BrowsingCases.h"
#include "support/ConnectedModule.h"

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

class AircraftStore : public test::ConnectedModule {
protected:
    // Returns AVION_ID as it stands after the INSERT, because the tests splice it into their own
    // SQL. The check is an EXPECT and not an ASSERT since gtest's fatal assertions need a function
    // returning void.
    QString insert(const QString& immat, const QString& mtow = "1000", const QString& firstMass = {})
    {
        TAvion a = dm->InitAvion();
        a.AVION_IMMAT = immat;
        a.AVION_TYPE = "DR400";
        a.AVION_MTOW = mtow;
        a.AVION_PREM_PESEE_DATE = "02/03/2004";
        a.AVION_PREM_PESEE_LIEU = "LFPN";
        a.AVION_PREM_PESEE_MASSE = firstMass;
        EXPECT_TRUE(dm->UpdateAvionById(a, "INSERT")) << a.MSG.toStdString();
        return a.AVION_ID;
    }
};

} // namespace

TEST_F(AircraftStore, BrowsesByActionAtBothEnds)
{
    // The declarators are initialised from left to right, so the rows are inserted in the order a,
    // b, c that expectBrowsesAtBothEnds relies on.
    const QString a = insert("F-AAAA"), b = insert("F-BBBB"), c = insert("F-CCCC");
    // The lambda adapts GetAvionById to the shared browsing cases. The extra case shows that a
    // missing row is no failure: trtok is still true and CR still "0", and only the identifier
    // comes back empty.
    test::expectBrowsesAtBothEnds(a, b, c,
                                  [&](const QString& id, int action) {
                                      bool trtok = false;
                                      const TAvion got = dm->GetAvionById(id, action, true, trtok);
                                      return test::BrowseResult{trtok, got.AVION_ID, got.CR};
                                  },
                                  {{"999", 0, ""}}); // an identifier that is not there
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(AircraftStore, ReadsFormatsAndTheReferenceWeighing)
{
    // The mass is typed with a decimal comma and must read back as 1100.68; formatting the binary
    // value directly would give 1100.67.
    const QString id = insert("F-GKXS", "1100,675", ""); // a decimal whose binary value lies just below
    bool trtok = false;
    TAvion a = dm->GetAvionById(id, 0, true, trtok);
    EXPECT_EQ(a.AVION_IMMAT, "F-GKXS");
    EXPECT_EQ(a.AVION_MTOW, "1100.68");
    EXPECT_EQ(a.AVION_PREM_PESEE_DATE, "02/03/2004");
    EXPECT_EQ(a.AVION_PREM_PESEE_MASSE, ""); // null first-weighing mass reads empty
    EXPECT_EQ(a.AVION_COPECRE, "SYSDBA");
    // Ten characters of date, one space and eight of time make 19.
    EXPECT_EQ(a.AVION_DCRE.size(), 19); // dd/mm/yyyy hh:nn:ss
    // With no reference weighing the mass reads "0.00" while the date reads empty, unlike the
    // first-weighing mass above, which stays empty when null.
    EXPECT_EQ(a.MASSE_DER_PESEE, "0.00");
    EXPECT_EQ(a.DATE_DER_PESEE, "");

    // Order matters here: the type must exist before the weighing that names it, and the weighing
    // before the aircraft row can point to it.
    admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID) VALUES (1)",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID, PESEE_DATE, PESEE_LIEU, PESEE_MASSE, "
           "PESEE_MASSE_CORR, PESEE_BARCH) VALUES (50, " +
               id + ", 1, '2020-05-01', 'LFPT', 612.345, 640, 'Y')",
           "UPDATE TBAVION SET AVION_DER_PESEE_ARCH_ID = 50 WHERE AVION_ID = " + id});
    a = dm->GetAvionById(id, 0, true, trtok);
    EXPECT_EQ(a.DATE_DER_PESEE, "01/05/2020");
    EXPECT_EQ(a.LIEU_DER_PESEE, "LFPT");
    EXPECT_EQ(a.ID_DER_PESEE, "50");
    // 612.345 rounds up to two decimals, as 1100.675 did.
    EXPECT_EQ(a.MASSE_DER_PESEE, "612.35");
    EXPECT_EQ(a.MASSE_CORR_DER_PESEE, "640.00");
    EXPECT_EQ(a.TYPEPESEEID_DER_PESEE, "1");

    // once that weighing is gone the reference reads empty again
    admin({"DELETE FROM TBPESEE WHERE PESEE_ID = 50"});
    a = dm->GetAvionById(id, 0, true, trtok);
    EXPECT_EQ(a.ID_DER_PESEE, "");
    EXPECT_EQ(a.MASSE_DER_PESEE, "0.00");
}

TEST_F(AircraftStore, WritesUpdatesAndDeletes)
{
    const QString id = insert("F-WXYZ");
    bool trtok = false;
    TAvion a = dm->GetAvionById(id, 0, true, trtok);
    a.AVION_IMMAT = "F-WXYA";
    a.AVION_MTOW = "980";
    // The operation word is accepted in any of the cases used here: "INSERT", "Update", "update",
    // "delete" and "DELETE".
    ASSERT_TRUE(dm->UpdateAvionById(a, "Update"));
    EXPECT_EQ(a.MSG, "Modification effectuée");
    a = dm->GetAvionById(id, 0, true, trtok);
    EXPECT_EQ(a.AVION_IMMAT, "F-WXYA");
    EXPECT_EQ(a.AVION_MTOW, "980.00");
    EXPECT_EQ(a.AVION_COPEMAJ, "SYSDBA");

    // refused by the server: the message, CR and MSG, nothing changed
    a.AVION_IMMAT = QString(40, 'X'); // longer than the column
    EXPECT_FALSE(dm->UpdateAvionById(a, "update"));
    EXPECT_EQ(a.CR, "-1");
    EXPECT_FALSE(a.MSG.isEmpty());
    // Fatal on purpose, since the next line indexes shown[0].
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur " + a.MSG + "\rdans UPDATE TBAVION SET\r\n"));

    // an aircraft that still has weighings cannot go; one without can
    admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID) VALUES (1)",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID) VALUES (7, " + id + ", 1)",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID) VALUES (8, " + id + ", 1)"});
    // Two weighings, so that the refusal below has a count to quote in its sentence.
    EXPECT_EQ(dm->GetNbPeseeAvion(id, true, trtok), 2);
    EXPECT_TRUE(trtok);
    // Drops the message of the refused update, which would otherwise stand before the deletion's
    // own in the list compared below.
    messages.clear();
    EXPECT_FALSE(dm->UpdateAvionById(a, "delete"));
    EXPECT_EQ(countFromElsewhere("TBAVION"), 1);
    // said in a sentence, not as the key's refusal
    EXPECT_EQ(a.MSG, "Cet appareil a 2 pesées : supprimez-les avant l'appareil.");
    EXPECT_EQ(messages.texts(), QStringList{a.MSG});
    admin({"DELETE FROM TBPESEE"});
    EXPECT_TRUE(dm->UpdateAvionById(a, "DELETE"));
    EXPECT_EQ(countFromElsewhere("TBAVION"), 0);
}

TEST_F(AircraftStore, AnUnknownOperationWordWritesNothing)
{
    const QString id = insert("F-KEEP");
    bool trtok = false;
    // Each round reads the record afresh, so nothing a refused call may have left in it reaches
    // the next word. The empty word is refused like the others and does not fall back to a default
    // operation.
    for (const QString word : {"upsert", "", "remove"}) {
        TAvion a = dm->GetAvionById(id, 0, true, trtok);
        a.AVION_IMMAT = "F-GONE";
        EXPECT_FALSE(dm->UpdateAvionById(a, word)) << word.toStdString();
    }
    // The first count shows that the row kept its registration, the second that no other row was
    // added beside it.
    EXPECT_EQ(countFromElsewhere("TBAVION", "AVION_IMMAT = 'F-KEEP'"), 1);
    EXPECT_EQ(countFromElsewhere("TBAVION"), 1);
}

TEST_F(AircraftStore, RecomputesTheReferenceWeighing)
{
    const QString id = insert("F-REFS");
    // Weighing 13 is the newest but not archived, so it must be passed over. Weighings 12 and 11
    // share the latest archived date, and 12 is inserted first, so taking the last one inserted
    // would wrongly give 11.
    admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID) VALUES (1)",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID, PESEE_DATE, PESEE_BARCH) VALUES "
           "(10, " +
               id + ", 1, '2021-01-01', 'Y')",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID, PESEE_DATE, PESEE_BARCH) VALUES "
           "(12, " +
               id + ", 1, '2022-06-01', 'Y')",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID, PESEE_DATE, PESEE_BARCH) VALUES "
           "(11, " +
               id + ", 1, '2022-06-01', 'Y')",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID, PESEE_DATE, PESEE_BARCH) VALUES "
           "(13, " +
               id + ", 1, '2023-01-01', 'N')"});
    TAvion a = dm->InitAvion();
    // The identifier is the one field set on the blank record; the choice comes from the stored
    // weighings.
    a.AVION_ID = id;
    ASSERT_TRUE(dm->UpdateAvionDerPeseeArchivee(true, a));
    // most recent archived date, and on that date the higher identifier
    EXPECT_EQ(scalarFromElsewhere("SELECT AVION_DER_PESEE_ARCH_ID FROM TBAVION").toInt(), 12);

    // With no archived weighing left the reference must go back to null and not keep pointing to
    // 12.
    admin({"UPDATE TBPESEE SET PESEE_BARCH = 'N'"});
    ASSERT_TRUE(dm->UpdateAvionDerPeseeArchivee(true, a));
    EXPECT_TRUE(scalarFromElsewhere("SELECT AVION_DER_PESEE_ARCH_ID FROM TBAVION").isNull());
}

TEST_F(AircraftStore, ListsByRegistrationWithFirstOrReferenceWeighing)
{
    // Inserted before F-AAAA, so the alphabetical order expected below cannot come from insertion
    // order.
    const QString z = insert("F-ZZZZ", "1200", "700");
    insert("F-AAAA", "900", "");
    // The weighing is stored but AVION_DER_PESEE_ARCH_ID is left unset, so it is not the
    // reference: the list must show the first weighing's 700.00 and not 701.20.
    admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID) VALUES (3)",
           "INSERT INTO TBPESEE (PESEE_ID, PESEE_AVION_ID, PESEE_TYPEPESEE_ID, PESEE_DATE, PESEE_LIEU, PESEE_MASSE) "
           "VALUES (5, " +
               z + ", 3, '2024-02-29', 'LFPZ', 701.2)"});
    GridModel grid;
    bool trtok = false;
    EXPECT_EQ(dm->ChargeListeAircraft(grid, true, trtok), 2);
    EXPECT_TRUE(trtok);
    // Two aircraft plus the heading row 0. Cells are addressed column first, so text(1, 2) is the
    // registration of the second aircraft.
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.colCount(), 13);
    EXPECT_EQ(grid.text(1, 0), "Immat");
    EXPECT_EQ(grid.properties(1, 0)->alignment, CellAlignment::Center);
    EXPECT_EQ(grid.colWidth(6), 0); // the reference identifier is hidden
    EXPECT_EQ(grid.text(1, 1), "F-AAAA");
    EXPECT_EQ(grid.text(3, 1), "900.00");
    EXPECT_EQ(grid.properties(3, 1)->alignment, CellAlignment::Right);
    EXPECT_EQ(grid.text(7, 1), "0.00"); // no weighing at all
    EXPECT_EQ(grid.text(1, 2), "F-ZZZZ");
    EXPECT_EQ(grid.text(4, 2), "02/03/2004"); // no reference: the first weighing shows
    EXPECT_EQ(grid.text(7, 2), "700.00");

    bool ok = false;
    // An aircraft qualifies by having a weighing of the type, whether or not that weighing is its
    // reference.
    EXPECT_EQ(dm->GetListeAircraftDependOnTypePesee("3", true, ok), QStringList{"F-ZZZZ"});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(dm->GetListeAircraftDependOnTypePesee("4", true, ok).isEmpty());
}
