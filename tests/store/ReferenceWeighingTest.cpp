/*
 * Checks that an aircraft's reference weighing, AVION_DER_PESEE_ARCH_ID, and its pilots' sheet in
 * TBDEVISPIL stay in step with its weighings. Tests build aircraft and weighings through the
 * store, archive some, perform one change, then compare a one-line summary made by state(). The
 * reference is the latest archived weighing; the sheet comes from it or, when none is archived,
 * from the latest open one. Changes that cannot set both again must be refused as a whole, and a
 * weighing type with archived weighings cannot be deleted.
 */
#include "store/grid/GridFile.h"
#include "support/ConnectedModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

using namespace zentrova;

namespace {

// Aircraft with weighings that each carry an envelope and loading cases,
// stored, archived and exported through the store as the screens do.
// Weighing Wi of a list has 3 + i envelope points and 2 loading cases, so
// the pilots' sheet made from it has 3 + (3 + i) + 2 rows.
class ReferenceWeighing : public test::ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_LIB) VALUES (1, 'DR400')"});
    }

    void aircraft(const QString& id, const QString& immat)
    {
        admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (" + id + ", '" + immat + "')"});
    }

    // The row count is what tells one weighing's sheet from another's, since the cell values
    // follow the same formula for all of them.
    QString gridFile(const QString& name, int dataRows)
    {
        GridModel g(3, dataRows + 1);
        g.setText(0, 0, "N°");
        for (int r = 1; r <= dataRows; ++r) {
            g.setText(0, r, QString::number(r));
            g.setText(1, r, QString::number(2.0 + r / 100.0));
            g.setText(2, r, QString::number(600 + r * 10));
        }
        const QString path = dm->appbindir + name;
        // The weighings share the same two paths, so the previous grid is removed before this one
        // is written.
        QFile::remove(path);
        EXPECT_TRUE(SaveToBinFile(g, path));
        return path;
    }

    // An open weighing, the index-th of its aircraft's list.
    QString store(const QString& aircraft, const QString& date, const QString& type, int index)
    {
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = aircraft;
        p.PESEE_TYPEPESEE_ID = type;
        p.PESEE_DATE = date;
        p.PESEE_BARCH = "N";
        p.PESEE_ABS_MINI = "2.05";
        p.PESEE_ABS_MAXI = "2.4";
        p.PESEE_ORD_MINI = "650";
        p.PESEE_ORD_MAXI = "1150";
        p.PESEE_NB_X_MINEUR = "10";
        p.PESEE_NB_Y_MINEUR = "5";
        p.PESEE_GRID_EVELOP = gridFile("env.bin", 3 + index);
        p.PESEE_GRID_EXEMPLE = gridFile("ex.bin", 2);
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    // The aircraft's reference weighing and the weighings its pilots' sheet
    // rows come from, named Wi after their place in ids, each with its flag
    // and, when the rows are not those of Wi's whole grids, their count.
    std::string state(const QString& aircraft, const QStringList& ids)
    {
        // An id that is not in the list is kept as it is, so a sheet or reference from a foreign
        // weighing shows its raw number in the failure text. No reference gives an empty name.
        const auto label = [&](const QString& id) {
            const int i = ids.indexOf(id);
            return i >= 0 ? "W" + QString::number(i) : id;
        };
        QStringList sheets;
        for (const QStringList& r :
             test::adminRows(db, "SELECT DEVIS_PESEE_ID, DEVIS_PESEE_ARCH, COUNT(*) FROM TBDEVISPIL "
                                 "WHERE DEVIS_AVION_ID = " +
                                     aircraft + " GROUP BY DEVIS_PESEE_ID, DEVIS_PESEE_ARCH")) {
            // For W1 this is 3 + (3 + 1) + 2 = 9. A sheet with 8 rows would then read "W1/Y/8
            // rows" and match no expected text, which is how partial or mixed exports are caught.
            const int whole = 3 + (3 + int(ids.indexOf(r[0]))) + 2;
            sheets << label(r[0]) + "/" + r[1] + (r[2].toInt() == whole ? QString() : "/" + r[2] + " rows");
        }
        return ("ref=" + label(referenceOf(aircraft)) + " sheet=" + sheets.join(',')).toStdString();
    }

    QString referenceOf(const QString& aircraft)
    {
        const QVariant id =
            scalarFromElsewhere("SELECT AVION_DER_PESEE_ARCH_ID FROM TBAVION WHERE AVION_ID = " + aircraft);
        // A null column becomes an empty string, which state() prints as "ref=" with nothing after
        // it.
        return id.isNull() ? QString() : id.toString();
    }

    // The delete is given a record that has nothing set but its id, so the aircraft and the
    // archive flag must be found by the store.
    bool deleteWeighing(const QString& id)
    {
        TPesee p = dm->InitPesee();
        p.PESEE_ID = id;
        return dm->UpdatePeseeById(p, "delete");
    }

    bool deleteType(const QString& id, QString* msg = nullptr)
    {
        TTypePesee t = dm->InitTypepesee();
        t.TYPEPESEE_ID = id;
        const bool done = dm->UpdateTypePeseeById(t, "delete");
        // Copied whether or not the delete succeeded, so a caller can compare the refusal text.
        if (msg)
            *msg = t.MSG;
        return done;
    }

    GridModel scratchGrid;
};

struct Weighing {
    const char* date;
    bool archived;
    // Puts the weighing under the type created for its case, which Act::DeleteType then deletes;
    // the others use type 1.
    bool ofDeletedType = false;
};

// The single change made in a case. Archive and Delete act on the case's target, DeleteType on the
// case's own type, and Export on the whole aircraft, so the last two ignore the target.
enum class Act { Archive, Delete, DeleteType, Export };

} // namespace

TEST_F(ReferenceWeighing, AfterEveryChangeTheRegisterAndThePilotsSheetFollowTheLatestArchivedWeighing)
{
    // Another aircraft, never touched: whatever happens to the others, it
    // keeps its reference and its sheet.
    aircraft("99", "F-ZZZZ");
    // Dated after all the weighings in the cases: a query that forgot to filter by aircraft would
    // pick this one and spoil the expected result.
    const QStringList bystander{store("99", "01/01/2030", "1", 0)};
    ASSERT_TRUE(dm->ArchiverPeseeById(bystander[0]));
    // Archiving alone has already made the sheet; no export was called for this aircraft.
    ASSERT_EQ(state("99", bystander), "ref=W0 sheet=W0/Y");

    // The expected text is what state() gives after the act. On equal dates the higher id wins: in
    // the third case W0 is archived last, yet W1 stays the reference because it was stored later.
    const struct Case {
        const char* what;
        std::vector<Weighing> weighings; // stored in this order, the archived ones archived in it
        Act act;
        int target; // the weighing acted on
        const char* expected;
        int staleReference = -1; // left by an earlier version
    } cases[] = {
        {"archiving an older-dated weighing",
         {{"01/01/2023", true}, {"01/01/2010", false}},
         Act::Archive,
         1,
         "ref=W0 sheet=W0/Y"},
        {"archiving a later-dated weighing",
         {{"01/01/2010", true}, {"01/01/2023", false}},
         Act::Archive,
         1,
         "ref=W1 sheet=W1/Y"},
        {"archiving one of two on the same date: the higher number",
         {{"01/01/2020", false}, {"01/01/2020", true}},
         Act::Archive,
         0,
         "ref=W1 sheet=W1/Y"},
        {"deleting the reference, others archived",
         {{"01/01/2018", true}, {"01/01/2019", true}, {"01/01/2021", true}, {"01/01/2024", false}},
         Act::Delete,
         2,
         "ref=W1 sheet=W1/Y"},
        {"deleting an archived weighing that is not the reference",
         {{"01/01/2018", true}, {"01/01/2021", true}},
         Act::Delete,
         0,
         "ref=W1 sheet=W1/Y"},
        {"deleting the last archived weighing", {{"01/01/2020", true}}, Act::Delete, 0, "ref= sheet="},
        {"deleting the last archived weighing, open ones left: the latest, as not archived",
         {{"01/01/2019", false}, {"01/01/2020", true}, {"01/01/2021", false}},
         Act::Delete,
         1,
         "ref= sheet=W2/N"},
        {"deleting the open weighing the sheet came from",
         {{"01/01/2020", false}, {"01/01/2021", false}},
         Act::Delete,
         1,
         "ref= sheet=W0/N"},
        {"deleting the type of the open weighing the sheet came from",
         {{"01/01/2018", false}, {"01/01/2022", false, true}},
         Act::DeleteType,
         1,
         "ref= sheet=W0/N"},
        {"exporting with a reference an earlier version left",
         {{"01/01/2010", true}, {"01/01/2023", true}},
         Act::Export,
         0,
         "ref=W1 sheet=W1/Y",
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has its own aircraft and its own type, numbered from 100 up to stay clear of
        // type 1, so nothing needs clearing between cases.
        const QString plane = QString::number(++n);
        aircraft(plane, "F-AAA" + plane);
        const QString doomedType = QString::number(100 + n);
        admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID) VALUES (" + doomedType + ")"});
        QStringList ids;
        // The list size before the append is the weighing's index, which makes the ids line up
        // with the names W0, W1 and with the row counts in state().
        for (const Weighing& w : c.weighings)
            ids << store(plane, w.date, w.ofDeletedType ? doomedType : "1", int(ids.size()));
        for (int i = 0; i < int(c.weighings.size()); ++i) {
            if (c.weighings[i].archived) {
                ASSERT_TRUE(dm->ArchiverPeseeById(ids[i]));
            }
        }
        // As the sheet leaves it after a save.
        ASSERT_TRUE(dm->SaveDevisPilote(plane, scratchGrid, true));
        // Written after the export above, directly in the table, so that the act has to correct
        // it: W0 is put in place and W1 must come back.
        if (c.staleReference >= 0)
            admin({"UPDATE TBAVION SET AVION_DER_PESEE_ARCH_ID = " + ids[c.staleReference] +
                   " WHERE AVION_ID = " + plane});
        // Drops what the preparation may have shown, so the check for messages below covers the
        // act alone.
        messages.clear();

        bool done = false;
        // In the type case W1, the later open weighing, goes with its type. The sheet had W1's 9
        // rows and must now have the 8 of W0, still flagged N as nothing is archived.
        switch (c.act) {
        case Act::Archive: done = dm->ArchiverPeseeById(ids[c.target]); break;
        case Act::Delete: done = deleteWeighing(ids[c.target]); break;
        case Act::DeleteType: done = deleteType(doomedType); break;
        case Act::Export: done = dm->SaveDevisPilote(plane, scratchGrid, true); break;
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(state(plane, ids), c.expected);
        bool trtok = false;
        // The register must read the same reference as the column holds, including none at all.
        EXPECT_EQ(dm->GetAvionById(plane, 0, true, trtok).ID_DER_PESEE, referenceOf(plane))
            << "the register shows that reference";
        // Repeated after each case, so a change that leaks to another aircraft is reported under
        // the case that caused it.
        EXPECT_EQ(state("99", bystander), "ref=W0 sheet=W0/Y");
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
        EXPECT_FALSE(dm->IBTransaction.active());
    }
}

TEST_F(ReferenceWeighing, AWeighingGoesOnlyWithItsAircraftsNewReferenceAndSheet)
{
    admin({"CREATE EXCEPTION NO_SHEET 'sheet refused'"});
    // A spoil step breaks what deleting W1 depends on. The first makes W0, next in line as the
    // reference, unreadable; the second leaves the weighings alone but blocks new sheet rows for
    // this aircraft.
    const struct Case {
        const char* what;
        std::function<void(const QString& plane, const QStringList& ids)> spoil;
        const char* reason;
    } cases[] = {
        {"the next reference's envelope cannot be read",
         [this](const QString&, const QStringList& ids) {
             admin({"UPDATE TBPESEE SET PESEE_GRID_EVELOP = 'not a grid' WHERE PESEE_ID = " + ids[0]});
         },
         "dans SELECT A.PESEE_ID,A.PESEE_MASSE_CORR,"},
        {"the pilots' sheet refuses its rows",
         [this](const QString& plane, const QStringList&) {
             admin({"CREATE TRIGGER TBDEVISPIL_REFUSE FOR TBDEVISPIL BEFORE INSERT AS BEGIN "
                    "IF (NEW.DEVIS_AVION_ID = " +
                    plane + ") THEN EXCEPTION NO_SHEET; END"});
         },
         "sheet refused"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString plane = QString::number(++n);
        aircraft(plane, "F-AAA" + plane);
        const QStringList ids{store(plane, "01/01/2018", "1", 0), store(plane, "01/01/2021", "1", 1)};
        for (const QString& id : ids)
            ASSERT_TRUE(dm->ArchiverPeseeById(id));
        // Checked before spoiling, so a failure here points to the preparation and not to the
        // refusal under test.
        ASSERT_EQ(state(plane, ids), "ref=W1 sheet=W1/Y");
        // Has to come after archiving, which writes the sheet itself and would fail on the spoiled
        // data.
        c.spoil(plane, ids);
        messages.clear();

        EXPECT_FALSE(deleteWeighing(ids[1]));
        // The weighing is still there although its own delete was possible: weighing, reference
        // and sheet change together or not at all.
        EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_ID = " + ids[1]), 1);
        // The summary also checks the row count, so the old sheet must still have all 9 rows.
        EXPECT_EQ(state(plane, ids), "ref=W1 sheet=W1/Y");
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur ")) << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(c.reason)) << messages.shown[0].text.toStdString();
        EXPECT_FALSE(dm->IBTransaction.active());
    }
}

TEST_F(ReferenceWeighing, ATypeGoesOnlyWithWeighingsThatAreNotArchived)
{
    // Lower case with a trailing space on purpose: the usage list and the refusal must show
    // F-GKEP.
    aircraft("1", "f-gkep ");
    aircraft("2", "F-HABC");
    aircraft("3", "F-BXYZ");
    // The count is of archived weighings, W0 and W2, and the aircraft named are theirs. F-BXYZ
    // uses the type as well but has no archived weighing, so it is left out.
    const QString refusal = "Attention : \rCe modèle est utilisé par 2 pesée(s) archivée(s) concernant les "
                            "appareil(s) suivant(s) :\rF-GKEP\rF-HABC\r\rUne pesée archivée ne peut pas être "
                            "supprimée : ce modèle est conservé.";
    const struct Case {
        const char* what;
        bool archiveSome;
        int archived;
        QStringList archivedImmats;
        QString refused; // the refusal, empty when the type goes
    } cases[] = {
        {"archived weighings on two aircraft", true, 2, {"F-GKEP", "F-HABC"}, refusal},
        {"only open weighings", false, 0, {}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString type = QString::number(100 + ++n);
        admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID) VALUES (" + type + ")"});
        QStringList ids;
        // The list gives W0 to W4. Four are of the type under test; W4, the oldest, is of type 1
        // and is what aircraft 3 falls back on once the type is gone.
        for (const auto& [plane, date, ofType] : {std::tuple{"1", "01/01/2018", true},
                                                  {"1", "01/01/2019", true},
                                                  {"2", "01/01/2020", true},
                                                  {"3", "01/01/2021", true},
                                                  {"3", "01/01/2017", false}})
            ids << store(plane, date, ofType ? type : "1", int(ids.size()));
        // One weighing on aircraft 1 and one on aircraft 2, which leaves W1 and W3 open. The
        // delete must be refused for the open ones too.
        if (c.archiveSome) {
            ASSERT_TRUE(dm->ArchiverPeseeById(ids[0]));
            ASSERT_TRUE(dm->ArchiverPeseeById(ids[2]));
        }
        for (const QString plane : {"1", "2", "3"})
            ASSERT_TRUE(dm->SaveDevisPilote(plane, scratchGrid, true));
        // With W0, W2 and W3 exported this is 8 + 10 + 11 = 29 in the first case. A refused delete
        // must leave the same number.
        const int sheetRows = countFromElsewhere("TBDEVISPIL");

        bool trtok = false;
        const TTypePeseeUsage usage = dm->GetUsageTypePesee(type, true, trtok);
        ASSERT_TRUE(trtok);
        EXPECT_EQ(usage.weighings(), 4);
        EXPECT_EQ(usage.archived(), c.archived);
        // Aircraft 1 has two weighings of the type but appears once, and the list is sorted by
        // registration, not by aircraft id.
        EXPECT_EQ(usage.immats(false), (QStringList{"F-BXYZ", "F-GKEP", "F-HABC"}));
        EXPECT_EQ(usage.immats(true), c.archivedImmats);

        messages.clear();
        QString msg;
        // The delete must succeed exactly when the case has no refusal text.
        EXPECT_EQ(deleteType(type, &msg), c.refused.isEmpty());
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(msg, c.refused);
            // The text shown to the user is the same as the one returned in the record.
            EXPECT_EQ(messages.texts(), QStringList{c.refused});
            EXPECT_EQ(countFromElsewhere("TBTYPEPESEE", "TYPEPESEE_ID = " + type), 1);
            EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_TYPEPESEE_ID = " + type), 4);
            EXPECT_EQ(countFromElsewhere("TBDEVISPIL"), sheetRows);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
            // The type takes its open weighings with it, on all three aircraft.
            EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_TYPEPESEE_ID = " + type), 0);
            // Each aircraft's sheet set again: from what is left, or none.
            EXPECT_EQ(state("1", ids), "ref= sheet=");
            EXPECT_EQ(state("2", ids), "ref= sheet=");
            // W4 is of type 1 and survives, so the sheet is made again from it with 3 + 7 + 2 = 12
            // rows. The other two aircraft have no weighing left and lose theirs.
            EXPECT_EQ(state("3", ids), "ref= sheet=W4/N");
        }
        // The next case starts without weighings of its own type.
        admin({"UPDATE TBAVION SET AVION_DER_PESEE_ARCH_ID = NULL", "DELETE FROM TBDEVISPIL", "DELETE FROM TBPESEE"});
    }
}
