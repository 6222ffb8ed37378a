/*
 * Exercises dm->SaveDevisPilote, which turns one weighing of an aircraft into rows of TBDEVISPIL.
 * A test stores weighings through weighing(), whose grids come from gridFile(), runs the export,
 * then reads the table back with rows() and counts the kinds with countOf(). The cases cover which
 * weighing is picked, how its grid cells become rows, and that an export which fails or finds
 * nothing to write leaves the earlier rows whole.
 */
#include "store/grid/GridFile.h"
#include "support/ConnectedModule.h"

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// One aircraft; weighings with an envelope of points and a grid of loading
// cases, written through the store as the weighing sheet does.
class DevisPilote : public test::ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        // Type 4 and aircraft 1 are the ids that weighing() writes into its records, so both rows
        // must be there first.
        admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID) VALUES (4)",
               "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT) VALUES (1, 'F-GDEV')"});
    }

    // Builds a three-column grid with a header in row 0, so data row 1 holds 2.01 and 610. The
    // default label leaves bare numbers in column 0; another one gives texts such as Carburant1. A
    // later call with the same name writes to the same path.
    QString gridFile(const QString& name, int dataRows, const QString& label = "Point")
    {
        GridModel g(3, dataRows + 1);
        g.setText(0, 0, "N°");
        for (int r = 1; r <= dataRows; ++r) {
            g.setText(0, r, dataRows > 0 && label != "Point" ? label + QString::number(r) : QString::number(r));
            g.setText(1, r, QString::number(2.0 + r / 100.0));
            g.setText(2, r, QString::number(600 + r * 10));
        }
        const QString path = dm->appbindir + name;
        // Not an ASSERT: a fatal googletest assertion returns without a value, which does not
        // compile in a function returning QString.
        EXPECT_TRUE(SaveToBinFile(g, path));
        return path;
    }

    // Returns the id found in the record after the insert. A negative count leaves that grid out
    // of the weighing, whereas 0 would store a grid with its header row alone.
    QString weighing(const QString& date, const QString& archived, int envelopePoints, int cases,
                     const QString& caseLabel = "Carburant")
    {
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = "1";
        p.PESEE_TYPEPESEE_ID = "4";
        p.PESEE_DATE = date;
        p.PESEE_BARCH = archived;
        p.PESEE_ABS_MINI = "2.05";
        p.PESEE_ABS_MAXI = "2.4";
        p.PESEE_ORD_MINI = "650";
        p.PESEE_ORD_MAXI = "1150";
        p.PESEE_NB_X_MINEUR = "10";
        p.PESEE_NB_Y_MINEUR = "5";
        if (envelopePoints >= 0)
            p.PESEE_GRID_EVELOP = gridFile("env.bin", envelopePoints);
        if (cases >= 0)
            p.PESEE_GRID_EXEMPLE = gridFile("ex.bin", cases, caseLabel);
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    QList<QStringList> rows()
    {
        // The tests address these columns by position: r[0] is the kind, r[3] the weighing, r[4]
        // its archive flag, r[5] and r[6] the coordinates. A new column belongs at the end.
        return test::adminRows(
            db, "SELECT DEVIS_TYPE_DATA, DEVIS_LIB_DATA, DEVIS_ID, DEVIS_PESEE_ID, DEVIS_PESEE_ARCH, "
                "DEVIS_X, DEVIS_Y, DEVIS_TYPEPESEE_ID FROM TBDEVISPIL ORDER BY DEVIS_TYPE_DATA, DEVIS_ID");
    }

    int countOf(const QList<QStringList>& rows, const QString& kind)
    {
        return int(std::count_if(rows.begin(), rows.end(), [&](const QStringList& r) { return r[0] == kind; }));
    }

    GridModel scratchGrid;
};

} // namespace

TEST_F(DevisPilote, ExportsTheArchivedWeighingFirst)
{
    const QString archived = weighing("01/01/2020", "Y", 5, 7);
    weighing("01/01/2024", "N", 4, 3); // more recent but open
    ASSERT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    const auto exported = rows();
    // Three fixed rows, five envelope points and seven loading cases. This is fatal on failure
    // because the checks below index into the list.
    ASSERT_EQ(exported.size(), 3 + 5 + 7);
    EXPECT_EQ(countOf(exported, "ENVELOPPE"), 5);
    EXPECT_EQ(countOf(exported, "EXEMPLE"), 7);
    for (const QStringList& r : exported) {
        EXPECT_EQ(r[3], archived);
        EXPECT_EQ(r[4], "Y");
        EXPECT_EQ(r[7], "4");
    }
    // fixed entries first in their kinds
    const QStringList limits = exported[countOf(exported, "ENVELOPPE") + countOf(exported, "EXEMPLE")];
    // Kinds sort alphabetically: ENVELOPPE takes indexes 0 to 4, EXEMPLE 5 to 11, so the first
    // LIMITES row is at 12. Its coordinates are the two minima set by weighing().
    EXPECT_EQ(limits[0], "LIMITES");
    EXPECT_EQ(limits[1], "LEFTBOTTOM");
    EXPECT_NEAR(limits[5].toDouble(), 2.05, 1e-9);
    EXPECT_NEAR(limits[6].toDouble(), 650, 1e-9);
    // loading cases keep their labels and are numbered from 1
    EXPECT_EQ(exported[5][0], "EXEMPLE");
    EXPECT_EQ(exported[5][1], "Carburant1");
    EXPECT_EQ(exported[5][2], "1");
    // The first case is grid row 1, whose third column is 600 + 1 * 10.
    EXPECT_NEAR(exported[5][6].toDouble(), 610, 1e-9);
    EXPECT_FALSE(QFile::exists(dm->appworkdir + "1_enveloppe_temp.bin"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DevisPilote, WithoutArchivedWeighingTheMostRecentOneAndLabelsCutTo32)
{
    weighing("01/01/2020", "N", 3, 3);
    // The grid text is 41 characters long, 40 letters and the row number, so the cut also drops
    // the number.
    const QString recent = weighing("01/06/2021", "N", 3, 3, QString(40, 'L'));
    ASSERT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    const auto exported = rows();
    ASSERT_EQ(exported.size(), 9);
    EXPECT_EQ(exported[0][3], recent);
    const auto example =
        std::find_if(exported.begin(), exported.end(), [](const QStringList& r) { return r[0] == "EXEMPLE"; });
    ASSERT_NE(example, exported.end());
    EXPECT_EQ((*example)[1], QString(32, 'L'));
}

TEST_F(DevisPilote, NothingToExportLeavesThePreviousRows)
{
    weighing("01/01/2020", "Y", 3, 3);
    ASSERT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    // Three fixed rows, three points and three cases: the count that must survive the next two
    // calls.
    ASSERT_EQ(rows().size(), 9);
    // a newer archived weighing without an envelope: unchanged, still true
    weighing("01/01/2025", "Y", -1, 4);
    EXPECT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    EXPECT_EQ(rows().size(), 9);
    // an aircraft without weighings
    EXPECT_TRUE(dm->SaveDevisPilote("2", scratchGrid, true));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DevisPilote, AFailedInsertKeepsThePreviousRows)
{
    weighing("01/01/2020", "Y", 3, 3);
    ASSERT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    weighing("01/01/2022", "Y", 6, 6);
    // Refuses just the fourth loading case. The first export had three and was made before the
    // trigger existed; the second has six and fails partway.
    admin({"CREATE EXCEPTION NO_EXAMPLE 'example refused'",
           "CREATE TRIGGER TBDEVISPIL_REFUSE FOR TBDEVISPIL BEFORE INSERT AS BEGIN "
           "IF (NEW.DEVIS_TYPE_DATA = 'EXEMPLE' AND NEW.DEVIS_ID = 4) THEN EXCEPTION NO_EXAMPLE; END"});
    EXPECT_FALSE(dm->SaveDevisPilote("1", scratchGrid, true));
    const auto kept = rows();
    ASSERT_EQ(kept.size(), 9);
    // The refused export would have brought six points, so three shows that the old rows are back
    // and not mixed with new ones.
    EXPECT_EQ(countOf(kept, "ENVELOPPE"), 3); // the earlier export, whole
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur dans INSERT INTO TBDEVISPIL("));
    EXPECT_TRUE(messages.shown[0].text.contains("example refused"));
}

TEST_F(DevisPilote, AnUnreadableGridIsAnErrorAndKeepsThePreviousRows)
{
    weighing("01/01/2020", "Y", 3, 3);
    ASSERT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    const struct {
        QString date;
        QString column;
    } cases[] = {{"01/01/2022", "PESEE_GRID_EVELOP"}, {"01/01/2023", "PESEE_GRID_EXEMPLE"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column.toStdString());
        // Each pass stores a later archived weighing than the one before, so the export picks the
        // record spoiled just below and not the one from the previous pass.
        const QString newer = weighing(k.date, "Y", 6, 6);
        admin({"UPDATE TBPESEE SET " + k.column + " = 'not a grid' WHERE PESEE_ID = " + newer});
        messages.clear();
        EXPECT_FALSE(dm->SaveDevisPilote("1", scratchGrid, true));
        const auto kept = rows();
        EXPECT_EQ(kept.size(), 9);
        EXPECT_EQ(countOf(kept, "ENVELOPPE"), 3);
        ASSERT_EQ(messages.shown.size(), 1);
        const QString text = messages.shown[0].text;
        EXPECT_TRUE(text.startsWith("Erreur dans SELECT A.PESEE_ID,A.PESEE_MASSE_CORR,")) << text.toStdString();
        // the statement, then the reason
        EXPECT_TRUE(text.contains("R.PESEE_ID DESC)\r\n)\r\n\r")) << text.toStdString();
        // A failed export must also end its transaction, or the next call would start inside it.
        EXPECT_FALSE(dm->IBTransaction.active());
    }
}
