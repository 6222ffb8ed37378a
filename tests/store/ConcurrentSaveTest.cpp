// Two workstations on one database, each with its own data module: a save
// never writes, unasked, over what the other stored since its record was
// read.

#include "store/grid/GridFile.h"
#include "support/ConnectedModule.h"

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// The tests compare these sentences word for word with what the module shows, so a change of
// wording there has to be repeated here. The ones ending in a question mark expect an answer.
const QString kWeighingChanged =
    "Cette pesée a été modifiée sur un autre poste depuis son ouverture. Enregistrer quand même ?";
const QString kWeighingDeleted =
    "Cette pesée a été supprimée sur un autre poste depuis son ouverture. L'enregistrer à nouveau ?";
// A statement and not a question: an archived weighing leaves the user no choice.
const QString kWeighingArchived =
    "Cette pesée a été archivée sur un autre poste depuis son ouverture : vous ne pouvez plus la modifier.";
const QString kAircraftChanged =
    "Cet appareil a été modifié sur un autre poste depuis son ouverture. Enregistrer quand même ?";
const QString kAircraftDeleted =
    "Cet appareil a été supprimé sur un autre poste depuis son ouverture. L'enregistrer à nouveau ?";

// A weighing's place and first reading, as stored.
using Stored = std::pair<QString, QString>;

// Gives each test one aircraft and one unarchived weighing, and two modules, dm and second, that
// play the two workstations. A conflict is staged by letting both read the row before either saves
// it.
class ConcurrentSave : public test::ConnectedModule {
protected:
    void SetUp() override
    {
        // Must come first: admin, dm and anotherWorkstation below all work on what the base class
        // prepares.
        ConnectedModule::SetUp();
        // The aircraft is written with a literal identifier, which does not move GEN_IDAVION,
        // hence the sequence statement after it.
        admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_LIB) VALUES (1, 'DR400')",
               "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW) VALUES (1, 'F-AAAA', 'DR400', "
               "1000)",
               "ALTER SEQUENCE GEN_IDAVION RESTART WITH 1"});
        second = anotherWorkstation();
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = "1";
        p.PESEE_TYPEPESEE_ID = "1";
        p.PESEE_DATE = "01/02/2020";
        p.PESEE_LIEU = "LFPN";
        p.PESEE_BARCH = "N";
        // Every number given: a record read back and saved as it is then
        // stores exactly what it was read from (a null would read "0.00").
        p.PESEE_ABS_MINI = "2.1";
        p.PESEE_ABS_MAXI = "2.6";
        p.PESEE_ORD_MINI = "500";
        p.PESEE_ORD_MAXI = "1100";
        p.PESEE_MASSE = "612.5";
        p.PESEE_MASSE_CORR = "640";
        p.PESEE_GRID_PESEE = gridFile(*dm, "12.5");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // weighing.
        ASSERT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        weighingId = p.PESEE_ID;
    }

    // A scale-readings grid with one reading, in a file of the module's own.
    static QString gridFile(TDataModule1& module, const QString& reading)
    {
        GridModel grid(3, 2);
        grid.setText(1, 1, reading);
        // The reading is part of the file name, so grids with different readings do not overwrite
        // each other within one module's folder.
        const QString file = module.appbindir + "readings-" + reading + ".bin";
        EXPECT_TRUE(SaveToBinFile(grid, file));
        return file;
    }

    // Action 0 reads the row with exactly this identifier. A failed read is reported as a test
    // failure, but the record is returned all the same.
    static TPesee readWeighing(TDataModule1& module, const QString& id)
    {
        bool trtok = false;
        TPesee p = module.GetPeseeById(id, 0, true, trtok);
        EXPECT_TRUE(trtok);
        return p;
    }

    static TAvion readAircraft(TDataModule1& module, const QString& id)
    {
        bool trtok = false;
        TAvion a = module.GetAvionById(id, 0, true, trtok);
        EXPECT_TRUE(trtok);
        return a;
    }

    // As a third workstation reads it.
    Stored stored(const QString& id)
    {
        // A new module for each call, so the answer comes from the database and not from anything
        // dm or second may still hold.
        const std::unique_ptr<TDataModule1> third = anotherWorkstation();
        const TPesee p = readWeighing(*third, id);
        GridModel grid;
        if (!p.PESEE_GRID_PESEE.isEmpty()) {
            EXPECT_TRUE(LoadFromBinFile(grid, p.PESEE_GRID_PESEE));
        }
        // A weighing without a grid leaves the model without a second row; the reading is then
        // given as an empty string.
        return {p.PESEE_LIEU, grid.rowCount() > 1 ? grid.text(1, 1) : QString()};
    }

    // Trimmed because a fixed-width CHAR column comes back padded with blanks.
    QString storedText(const QString& sql) { return scalarFromElsewhere(sql).toString().trimmed(); }

    std::unique_ptr<TDataModule1> second;
    // Not constant over a test: the deletion test points it to the weighing that replaces the
    // deleted one.
    QString weighingId;
};

} // namespace

TEST_F(ConcurrentSave, TheSecondWeighingSaveIsAskedAndNoKeepsTheFirst)
{
    // The No round runs first and leaves LFPO with reading 12.5, which is what both workstations
    // read at the start of the Yes round.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "Oui" : "Non");
        messages.clear();
        // Both reads come before the first save. If second read after it, there would be no
        // conflict to ask about.
        TPesee first = readWeighing(*dm, weighingId);
        TPesee other = readWeighing(*second, weighingId);

        // Each workstation changes something else: a text, and a grid alone.
        first.PESEE_LIEU = overwrite ? "LFPT" : "LFPO";
        ASSERT_TRUE(dm->UpdatePeseeById(first, "update")) << first.MSG.toStdString();
        // Only the grid differs in the second's record, so the conflict has to be noticed even
        // though the two changes touch different columns.
        other.PESEE_GRID_PESEE = gridFile(*second, overwrite ? "99" : "77");
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();

        // The reply to the coming question, queued beforehand. The save then returns true exactly
        // when the answer was Yes.
        messages.answers = {overwrite};
        EXPECT_EQ(second->UpdatePeseeById(other, "update"), overwrite);
        EXPECT_EQ(messages.texts(), QStringList{kWeighingChanged});
        EXPECT_EQ(messages.questions(QuestionKind::Warning), QStringList{kWeighingChanged});
        EXPECT_EQ(other.CR, overwrite ? "0" : "-1");
        // A Yes writes the whole record and merges nothing. In that round the second read LFPO,
        // the first stored LFPT, and the second's save puts LFPO back along with reading 99.
        if (overwrite)
            EXPECT_EQ(stored(weighingId), Stored(other.PESEE_LIEU, "99")); // all the second's
        else
            EXPECT_EQ(stored(weighingId), Stored("LFPO", "12.5")); // all the first's

        // What the second now holds is what was stored: its next save asks
        // again only when it wrote nothing.
        messages.clear();
        // A No is queued in both rounds. After a Yes nothing is asked, so the save succeeds; after
        // a No the record is still out of step, so the question returns and the save is refused
        // again.
        messages.answers = {false};
        EXPECT_EQ(second->UpdatePeseeById(other, "update"), overwrite);
        EXPECT_EQ(messages.texts().size(), overwrite ? 0 : 1);
    }
}

TEST_F(ConcurrentSave, NoQuestionWhenTheWeighingsColumnsAreAsRead)
{
    TPesee first = readWeighing(*dm, weighingId);
    TPesee other = readWeighing(*second, weighingId);
    // Saved elsewhere with nothing changed, and stamped by hand: nothing the
    // second would write over.
    ASSERT_TRUE(dm->UpdatePeseeById(first, "update"));
    // The user and time of the last change are not counted as a difference: they say who saved,
    // not what was saved.
    admin({"UPDATE TBPESEE SET PESEE_COPEMAJ='MARC', PESEE_DMAJ='2001-01-01 10:00:00' WHERE PESEE_ID=" + weighingId});
    other.PESEE_LIEU = "LFPG";
    EXPECT_TRUE(second->UpdatePeseeById(other, "update"));
    // Its own saves, one after another, and a new weighing saved twice.
    other.PESEE_LIEU = "LFOB";
    EXPECT_TRUE(second->UpdatePeseeById(other, "update"));
    // An insert has to leave the record in the same state as a read does, or its first update
    // would take its own row for someone else's change.
    TPesee fresh = second->InitPesee();
    fresh.PESEE_AVION_ID = "1";
    fresh.PESEE_TYPEPESEE_ID = "1";
    fresh.PESEE_BARCH = "N";
    ASSERT_TRUE(second->UpdatePeseeById(fresh, "insert"));
    fresh.PESEE_LIEU = "LFRN";
    EXPECT_TRUE(second->UpdatePeseeById(fresh, "update"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(stored(weighingId).first, "LFOB");
    EXPECT_EQ(stored(fresh.PESEE_ID).first, "LFRN");
}

TEST_F(ConcurrentSave, AWeighingArchivedElsewhereIsNeverOpenedAgain)
{
    TPesee other = readWeighing(*second, weighingId);
    ASSERT_TRUE(dm->ArchiverPeseeById(weighingId)); // stamps nothing
    other.PESEE_LIEU = "LFPG";
    // A Yes is queued to show that it would not help: the save must fail without putting the
    // question.
    messages.answers = {true};
    EXPECT_FALSE(second->UpdatePeseeById(other, "update"));
    EXPECT_EQ(messages.texts(), QStringList{kWeighingArchived}); // said, not asked
    // The second's record still holds "N" from before the archiving, so writing it would have
    // reopened the weighing.
    EXPECT_EQ(storedText("SELECT PESEE_BARCH FROM TBPESEE WHERE PESEE_ID=" + weighingId), "Y");
    EXPECT_EQ(stored(weighingId).first, "LFPN");
}

TEST_F(ConcurrentSave, AWeighingDeletedElsewhereIsSavedAgainOnlyOnYes)
{
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "Oui" : "Non");
        messages.clear();
        TPesee other = readWeighing(*second, weighingId);
        // A blank record carrying just the identifier is enough for a deletion.
        TPesee gone = dm->InitPesee();
        gone.PESEE_ID = weighingId;
        ASSERT_TRUE(dm->UpdatePeseeById(gone, "delete"));
        other.PESEE_LIEU = "LFPG";
        messages.answers = {again};
        EXPECT_EQ(second->UpdatePeseeById(other, "update"), again);
        EXPECT_EQ(messages.texts(), QStringList{kWeighingDeleted});
        // After a No the table stays empty; after a Yes it holds the one weighing saved again.
        EXPECT_EQ(countFromElsewhere("TBPESEE"), again ? 1 : 0);
        if (!again) {
            // Put back for the Yes round, as another weighing.
            ASSERT_TRUE(dm->UpdatePeseeById(other, "insert"));
            // The insert gave the weighing another identifier, and the Yes round reads and deletes
            // by weighingId.
            weighingId = other.PESEE_ID;
            continue;
        }
        EXPECT_NE(other.PESEE_ID, weighingId); // a new number
        // The grid comes back with the text, so the new row is the complete record and not just
        // the changed field.
        EXPECT_EQ(stored(other.PESEE_ID), Stored("LFPG", "12.5"));
        messages.clear();
        // Once saved again, the record belongs to its new row: a further save updates it without a
        // question.
        other.PESEE_LIEU = "LFOB";
        EXPECT_TRUE(second->UpdatePeseeById(other, "update"));
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST_F(ConcurrentSave, TheSecondAircraftSaveIsAskedAndNoKeepsTheFirst)
{
    // In the No round DR402 replaces DR400 and stays. In the Yes round both read DR402, the first
    // stores DR401, and the second's save brings DR402 back with its own mass.
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "Oui" : "Non");
        messages.clear();
        TAvion first = readAircraft(*dm, "1");
        TAvion other = readAircraft(*second, "1");
        // Taken before the save, so the expected value does not depend on what the call leaves in
        // the record.
        const QString typeAsRead = other.AVION_TYPE;
        first.AVION_TYPE = overwrite ? "DR401" : "DR402";
        ASSERT_TRUE(dm->UpdateAvionById(first, "update"));
        other.AVION_MTOW = overwrite ? "1100" : "1200";
        EXPECT_TRUE(messages.shown.isEmpty());

        messages.answers = {overwrite};
        EXPECT_EQ(second->UpdateAvionById(other, "update"), overwrite);
        EXPECT_EQ(messages.texts(), QStringList{kAircraftChanged});
        EXPECT_EQ(messages.questions(QuestionKind::Warning), QStringList{kAircraftChanged});
        const TAvion now = readAircraft(*dm, "1");
        EXPECT_EQ(now.AVION_TYPE, overwrite ? typeAsRead : first.AVION_TYPE);
        EXPECT_EQ(now.AVION_MTOW, overwrite ? "1100.00" : first.AVION_MTOW);
        // On a No, MSG holds the question itself, so a caller can tell why nothing was written.
        EXPECT_EQ(other.MSG, overwrite ? "Modification effectuée" : kAircraftChanged);
    }
}

TEST_F(ConcurrentSave, NoQuestionWhenTheAircraftsColumnsAreAsRead)
{
    TAvion other = readAircraft(*second, "1");
    // Its reference weighing set again elsewhere, and a save changing
    // nothing: neither is what the second would write over.
    ASSERT_TRUE(dm->ArchiverPeseeById(weighingId));
    TAvion first = readAircraft(*dm, "1");
    ASSERT_TRUE(dm->UpdateAvionById(first, "update"));
    other.AVION_IMMAT = "F-ZZZZ";
    EXPECT_TRUE(second->UpdateAvionById(other, "update"));
    other.AVION_TYPE = "DR500";
    EXPECT_TRUE(second->UpdateAvionById(other, "update"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(readAircraft(*dm, "1").AVION_TYPE, "DR500");
    // The second read the aircraft before it had a reference, and its two saves must not have
    // written that emptiness back.
    EXPECT_EQ(readAircraft(*dm, "1").ID_DER_PESEE, weighingId);
}

TEST_F(ConcurrentSave, AnAircraftDeletedElsewhereIsSavedAgainOnYes)
{
    // A separate aircraft is needed because number 1 has a weighing, and an aircraft with
    // weighings cannot be deleted.
    TAvion fresh = dm->InitAvion();
    fresh.AVION_IMMAT = "F-BBBB";
    fresh.AVION_TYPE = "C150";
    fresh.AVION_MTOW = "700";
    ASSERT_TRUE(dm->UpdateAvionById(fresh, "insert"));
    TAvion other = readAircraft(*second, fresh.AVION_ID);
    ASSERT_TRUE(dm->UpdateAvionById(fresh, "delete"));

    other.AVION_MTOW = "750";
    messages.answers = {false};
    EXPECT_FALSE(second->UpdateAvionById(other, "update"));
    EXPECT_EQ(countFromElsewhere("TBAVION", "AVION_IMMAT='F-BBBB'"), 0);
    // The same record is tried again, so the refused save must have left it fit for another
    // attempt. Messages are not cleared in between, which is why the question is expected twice.
    messages.answers = {true};
    EXPECT_TRUE(second->UpdateAvionById(other, "update"));
    EXPECT_EQ(messages.texts(), QStringList({kAircraftDeleted, kAircraftDeleted}));
    EXPECT_NE(other.AVION_ID, fresh.AVION_ID);
    EXPECT_EQ(readAircraft(*dm, other.AVION_ID).AVION_MTOW, "750.00");
}
