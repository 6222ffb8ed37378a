/*
 * Stores a weighing with its type and grid files, reads it back, lets fillSheet turn the record
 * into a WeighingSheet and checks the texts, totals and chart that come out. The SheetFill tests
 * go through the database by way of storeWeighing and read; the plain tests build a TPesee in
 * memory and need no database. The order is the same throughout: type, grid files, record,
 * fillSheet, checks. Today's date is passed in, so the result does not depend on the day of the
 * run. Expected masses follow from a few fixed readings, while arms are compared with the formula
 * engine run on the same inputs.
 */
#include "weighing/SheetFill.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"
#include "weighing/SheetFixture.h"
#include "weighing/StoredWeighings.h"

#include "engine/FormulaCatalogue.h"
#include "engine/NumberText.h"
#include "store/StandardTypes.h"
#include "store/grid/GridFile.h"

#include <gtest/gtest.h>

using namespace zentrova;

namespace {

// Weighings of each standard type, stored with their grid files.
class SheetFill : public test::StoredWeighings {
protected:
    // Wheels 300, 300 and 100 kg; with a correction of −20 kg at 2 m when
    // asked; an envelope of four points; 50 kg of fuel at 2.40 m.
    QString storeWeighing(const TTypePesee& t, const QString& typeId, bool withCorrection, bool withGrids = true)
    {
        TPesee p = weighingOfType(t, typeId);
        p.PESEE_MASSE = "700";
        if (withGrids) {
            GridModel scale = makeScaleGrid();
            // The three readings add up to the 700 written in PESEE_MASSE, so the stored total and
            // the grid agree.
            for (auto [row, mass] : {std::pair{1, "300"}, {2, "300"}, {3, "100"}}) {
                scale.setText(1, row, mass);
                scale.setText(3, row, mass); // as saved: computed net masses
            }
            p.PESEE_GRID_PESEE = gridFile(scale, "scale.bin");
            GridModel corrections = makeCorrectionsGrid();
            if (withCorrection) {
                // Row 2 has to be inserted before its cells are written. The third column is the
                // moment of the correction: −20 kg × 2 m = −40.
                corrections.insertRow(2);
                corrections.setText(1, 2, "-20");
                corrections.setText(2, 2, "2");
                corrections.setText(3, 2, "-40");
            }
            p.PESEE_GRID_CORRECT = gridFile(corrections, "corrections.bin");
            GridModel envelope = makeEnvelopeGrid();
            for (auto [x, y] : {std::pair{"100", "680"}, {"3000", "680"}, {"3000", "1200"}, {"100", "1200"}})
                test::appendEnvelopePoint(envelope, x, y);
            p.PESEE_GRID_EVELOP = gridFile(envelope, "envelope.bin");
            GridModel loading = makeLoadingGrid();
            // The fuel line holds the arm, the mass and their product: 2.4 × 50 = 120.
            loading.setText(1, 2, "2.4");
            loading.setText(2, 2, "50");
            loading.setText(3, 2, "120");
            p.PESEE_GRID_EXEMPLE = gridFile(loading, "loading.bin");
        }
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void and this one returns the id.
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    TPesee read(const QString& id)
    {
        bool trtok = false;
        // The flag is filled by the call and tells whether the record was found; the checks then
        // work on what the database gives back, not on the record built in memory.
        const TPesee p = dm->GetPeseeById(id, 0, true, trtok);
        EXPECT_TRUE(trtok);
        return p;
    }
};

} // namespace

TEST_F(SheetFill, EveryStandardTypeOpensComputedAndDrawn)
{
    const QDate today(2026, 1, 2);
    for (const TTypePesee& t : standardWeighingTypes(dm->ModeleDir)) {
        // Each type is stored and opened twice, once per setting, so the run without a correction
        // gives the plain figures that the corrected run shifts.
        for (bool withCorrection : {false, true}) {
            SCOPED_TRACE(t.TYPEPESEE_LIB.toStdString() + (withCorrection ? " with a correction" : ""));
            const QString typeId = storeType(t);
            const TPesee p = read(storeWeighing(t, typeId, withCorrection));
            WeighingSheet s;
            const SheetFillResult r = fillSheet(s, p, today);
            EXPECT_TRUE(r.gridErrors.isEmpty()) << r.gridErrors.join(' ').toStdString();
            EXPECT_EQ(r.formulaWarning, std::nullopt);

            EXPECT_EQ(s.StMTow, "1200.00");
            // The stored date has to win over today, which is 02/01/2026 here.
            EXPECT_EQ(s.MaskEditDate, "03/04/2022");
            EXPECT_EQ(s.STMasseMesuree, "700.00");
            // The engine is run directly on the readings 300, 300, 100 and their total 700, with
            // the variables the sheet shows. The two result formulas go first, then the three
            // variable labels; all five are normalised before the call.
            const FormulaResult expected = CalculeFormules(
                NormaliseEgal(t.TYPEPESEE_FORMUL4), NormaliseEgal(t.TYPEPESEE_FORMUL5),
                NormaliseEgal(t.TYPEPESEE_FORMUL1), NormaliseEgal(t.TYPEPESEE_FORMUL2),
                NormaliseEgal(t.TYPEPESEE_FORMUL3), 300, 300, 100, 700, parseDecimal(s.EditVar1).value(),
                parseDecimal(s.EditVar2).value(), parseDecimal(s.EditVar3).value());
            // Fatal, since the results compared below mean nothing when the engine reports an
            // error.
            ASSERT_TRUE(expected.error.isEmpty()) << expected.error.toStdString();
            EXPECT_EQ(s.STCalcul1, formatFixed(expected.result1, 4));
            EXPECT_EQ(s.StCalcul2, formatFixed(expected.result2, 4));
            // Moment of the corrected aircraft: the weighed moment, less 40 with the correction.
            // If result2 were 2.40, that gives 1680 − 40 = 1640, and over 680 kg an arm of 2.4118
            // instead of 2.4000.
            const long double moment = 700 * expected.result2 + (withCorrection ? -40 : 0);
            const long double mass = withCorrection ? 680 : 700;
            EXPECT_EQ(s.STMasseVide, withCorrection ? "680.00" : "700.00");
            EXPECT_EQ(s.STDrefcorr, formatFixed(moment / mass, 4));
            // What is left under the MTOW: 1200 − 680 = 520 with the correction, 1200 − 700 = 500
            // without.
            EXPECT_EQ(s.STchargeutile, withCorrection ? "520.00" : "500.00");

            // The loading example: the empty mass and 50 kg of fuel at 2.40 m.
            const GridModel& d = s.AdvStringGridDevis;
            // Total mass of the example: 680 + 50 = 730 with the correction, 700 + 50 = 750
            // without. It starts from the corrected empty mass, not from the scale total.
            EXPECT_EQ(d.text(2, 7), withCorrection ? "730.00" : "750.00");
            EXPECT_EQ(d.text(3, 2), "120.00");
            ASSERT_TRUE(s.chart.bubble);
            // Four stored points give four edges, so the outline is closed from the last point
            // back to the first.
            EXPECT_EQ(s.chart.edges.size(), 4u);
            EXPECT_TRUE(s.chart.visible);

            const bool moments = t.TYPEPESEE_LEGABS.toLower().contains("moment");
            // The stored 100 is rewritten on opening with two decimals for a moment and four for
            // an arm. The test looks for the word in lower case, as the legends differ in
            // capitals.
            EXPECT_EQ(s.AdvStringGridEnveloppe.text(1, 1), moments ? "100.00" : "100.0000");
            // The headers the grid files keep win over those of the type.
            EXPECT_EQ(s.AdvStringGrid1.text(0, 3), "Roue AV/AR");
            EXPECT_EQ(s.StTypeTrain, t.TYPEPESEE_IDTYPETRAIN == "1" ? "Classique" : "Tricycle");
            EXPECT_EQ(s.SpinEditXMineur, 10);
            EXPECT_EQ(s.SpinEditYMineur, 10);
            // A type without a lower bound is skipped here, as calling value() on an empty
            // optional would throw.
            if (!t.TYPEPESEE_ABS_MINI.isEmpty()) {
                EXPECT_EQ(s.EditXmin, formatFixed(parseDecimal(t.TYPEPESEE_ABS_MINI).value(), 4));
            }
            // Checked for types with and without a bound of their own: the axis starts at the
            // number shown in the field.
            EXPECT_EQ(s.chart.bottom.minimum, parseDecimal(s.EditXmin).value());
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SheetFill, ANewWeighingWithoutGridsOpensEmptyAndSilent)
{
    // A copy, so the label can be changed before the type is stored. Its stray spaces are there to
    // see them removed: "D  = " is shown as "D=".
    TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(0);
    t.TYPEPESEE_FORMUL1 = "D  = ";
    const TPesee p = read(storeWeighing(t, storeType(t), false, false));
    WeighingSheet s;
    const SheetFillResult r = fillSheet(s, p, QDate(2026, 1, 2));
    EXPECT_TRUE(r.gridErrors.isEmpty());
    EXPECT_EQ(r.formulaWarning, std::nullopt);
    // The record still carries a mass of 700, so 0.00 shows that the measured mass comes from the
    // wheel readings and not from PESEE_MASSE.
    EXPECT_EQ(s.STMasseMesuree, "0.00");
    EXPECT_EQ(s.STCalcul1, "");
    EXPECT_FALSE(s.chart.visible);
    EXPECT_EQ(s.StTypeTrain, "Tricycle");
    EXPECT_EQ(s.Lbformul1, "D=");
    EXPECT_EQ(s.SpinEditXMineur, 10);
}

TEST_F(SheetFill, WithoutGridFilesTheHeadersFollowTheType)
{
    struct Case {
        // Index into the list of standard types, counted from 0, so the cases depend on the order
        // of that list.
        int standard;
        const char* wheel;
        const char* xHeader;
    };
    // 1: the classic standard (tail wheel), 2: Aquila AT01 (moments), 3:
    // Diamond DA40 (arms), 8: Extra 200 (tail wheel)
    for (const Case& c : {Case{1, "Roue AR", "D au C.G"}, Case{2, "Roue AV", "Moment"}, Case{3, "Roue AV", "D au C.G"},
                          Case{8, "Roue AR", "D au C.G"}}) {
        const TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(c.standard);
        // No correction and no grids: with no file to bring its own headers, the wheel and X
        // headers can only come from the type.
        const TPesee p = read(storeWeighing(t, storeType(t), false, false));
        WeighingSheet s;
        fillSheet(s, p, QDate(2026, 1, 2));
        EXPECT_EQ(s.AdvStringGrid1.text(0, 3), c.wheel) << c.standard;
        EXPECT_EQ(s.AdvStringGridEnveloppe.text(1, 0), c.xHeader) << c.standard;
    }
}

TEST_F(SheetFill, ADamagedGridFileIsReportedAndTheGridStaysNew)
{
    const TTypePesee t = standardWeighingTypes(dm->ModeleDir).at(5);
    // Stored with its correction first, so the loss of that correction can be seen once the file
    // is damaged.
    TPesee p = read(storeWeighing(t, storeType(t), true));
    QFile f(p.PESEE_GRID_CORRECT);
    // Truncating replaces the whole grid, and the file is closed before fillSheet reads it so that
    // the new bytes are on disk.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a grid");
    f.close();
    p.PESEE_DATE.clear(); // and a weighing without a date takes today's
    WeighingSheet s;
    const SheetFillResult r = fillSheet(s, p, QDate(2026, 1, 2));
    // One error for one damaged file: the other three grids still load. Fatal because the first
    // entry is read next.
    ASSERT_EQ(r.gridErrors.size(), 1);
    EXPECT_TRUE(r.gridErrors[0].startsWith(p.PESEE_GRID_CORRECT));
    EXPECT_EQ(s.unreadableGrids, QStringList{"Corrections"});
    // Three rows are those of a new grid; the inserted correction row is gone. The empty mass is
    // therefore 700.00, where the intact file would have given 680.00.
    EXPECT_EQ(s.AdvStringGridCorrection.rowCount(), 3);
    EXPECT_EQ(s.STMasseVide, "700.00");
    EXPECT_EQ(s.MaskEditDate, "02/01/2026");
}

TEST(SheetFillRecord, BoundsAndMinorCountsAsTheRecordHoldsThem)
{
    struct Case {
        const char* stored;
        const char* bound; // EditXmin
        // Expected count after reading: whole numbers are held between 1 and 100, so 0 gives 1 and
        // 250 gives 100. Text that is not a whole number, such as "2.5" or "abc", falls back to
        // 10.
        int minors;
    };
    for (const Case& c : {Case{"", "", 10}, Case{"abc", "", 10}, Case{"7", "7", 7}, Case{"0", "0", 1},
                          Case{"250", "250", 100}, Case{"2.5", "2.5", 10}, Case{" 12 ", " 12 ", 12}}) {
        TPesee p;
        // The same text goes into a bound and a count, which treat it differently: " 12 " keeps
        // its spaces as a bound but reads as 12 for the count, and "abc" leaves the bound empty.
        p.PESEE_ABS_MINI = QString::fromUtf8(c.stored);
        p.PESEE_NB_X_MINEUR = QString::fromUtf8(c.stored);
        WeighingSheet s;
        fillSheet(s, p, QDate(2026, 1, 2));
        EXPECT_EQ(s.EditXmin, c.bound) << c.stored;
        EXPECT_EQ(s.SpinEditXMineur, c.minors) << c.stored;
        // The Y count is never set in the record, so it shows the default of 10 whatever the X
        // count holds.
        EXPECT_EQ(s.SpinEditYMineur, 10);
    }
}

// The X legend decides, in one place, what the envelope's X column holds:
// its header, the decimals its numbers are written with when the weighing
// opens and when one is typed, and which total of the loading example the
// chart places. A legend naming a moment beside an arm plots moments; one
// naming neither leaves it to the header the envelope file has.
TEST(SheetFillLegend, TheHeaderTheDecimalsAndTheChartAgree)
{
    struct Case {
        const char* legend;
        // Header saved in the envelope file; it decides only when the legend names neither an arm
        // nor a moment.
        const char* fileHeader;
        const char* header;
        // True when the column holds moments: numbers then take two decimals instead of four, and
        // the bubble is placed by moment.
        bool moments;
    };
    const Case cases[] = {
        {"Bras de levier", "D au C.G", "D au C.G", false},
        {"Moment", "D au C.G", "Moment", true},
        {"Moment / bras", "D au C.G", "Moment", true},
        {"Bras de levier ou moment", "D au C.G", "Moment", true},
        {"MOMENT (mkg)", "D au C.G", "Moment", true},
        {"BRAS DE LEVIER (m)", "Moment", "D au C.G", false},
        {"", "D au C.G", "D au C.G", false},
        {"", "Moment", "Moment", true},
        {"Abscisse", "D au C.G", "D au C.G", false},
    };
    test::Scratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.legend) + " over " + c.fileHeader);
        // The moment pair with every arm at 2.30 m: 650 kg, 1495 mkg.
        TPesee p;
        p.AVION_MTOW = "1000.00";
        p.TYPEPESEE.TYPEPESEE_LEGABS = QString::fromUtf8(c.legend);
        p.TYPEPESEE.TYPEPESEE_FORMUL1 = "Dn=";
        p.TYPEPESEE.TYPEPESEE_FORMUL2 = "Dl=";
        p.TYPEPESEE.TYPEPESEE_FORMUL3 = "Dr=";
        p.TYPEPESEE.TYPEPESEE_FORMUL4 = "MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)";
        p.TYPEPESEE.TYPEPESEE_FORMUL5 = "Dcg=MO vide / Masse à vide";
        p.PESEE_VAL_VAR1 = p.PESEE_VAL_VAR2 = p.PESEE_VAL_VAR3 = "2.30";
        GridModel scale = makeScaleGrid();
        for (auto [row, mass] : {std::pair{1, "300"}, {2, "300"}, {3, "50"}}) {
            scale.setText(1, row, mass);
            scale.setText(3, row, mass);
        }
        p.PESEE_GRID_PESEE = scratch.path("scale.bin");
        ASSERT_TRUE(SaveToBinFile(scale, p.PESEE_GRID_PESEE));
        GridModel envelope = makeEnvelopeGrid();
        // The header is set before saving, so it reaches the sheet through the file like that of a
        // stored weighing.
        envelope.setText(1, 0, QString::fromUtf8(c.fileHeader));
        test::appendEnvelopePoint(envelope, "2.35", "700");
        p.PESEE_GRID_EVELOP = scratch.path("envelope.bin");
        ASSERT_TRUE(SaveToBinFile(envelope, p.PESEE_GRID_EVELOP));

        WeighingSheet s;
        fillSheet(s, p, QDate(2026, 1, 2));
        const GridModel& e = s.AdvStringGridEnveloppe;
        EXPECT_EQ(e.text(1, 0), c.header);
        // First of three ways a number enters the column: read from the file, typed into a cell,
        // and added from the chart. All three must use the same decimals.
        EXPECT_EQ(e.text(1, 1), c.moments ? "2.35" : "2.3500");
        const std::optional<CellPosition> at = s.ButtonAddPointClick();
        ASSERT_TRUE(at);
        // The callback runs the sheet's own end-of-edit check, which is what rewrites the typed
        // 2.5; setting the text alone would leave it as it is.
        EXPECT_EQ(test::typeInto(s.AdvStringGridEnveloppe, 1, at->row, "2.5",
                                 [&s](int col, int row) { return s.AdvStringGridEnveloppeEditCellDone(col, row); }),
                  std::nullopt);
        EXPECT_EQ(e.text(1, at->row), c.moments ? "2.50" : "2.5000");
        // A point added from the chart is written the same way.
        s.Chart1MouseMove(2.125, 800);
        EXPECT_EQ(s.stx, c.moments ? "2.13" : "2.1250");
        s.AdvStringGridEnveloppe.setText(2, at->row, "750");
        EXPECT_EQ(s.AdvStringGridEnveloppeEditCellDone(2, at->row), std::nullopt);
        EXPECT_EQ(s.Ajouterunpointici1Click(), std::nullopt);
        EXPECT_EQ(e.text(1, e.rowCount() - 1), c.moments ? "2.13" : "2.1250");
        ASSERT_TRUE(s.chart.bubble);
        // With no load added, the total is the weighed aircraft: 650 kg × 2.30 m = 1495 as a
        // moment, or 2.30 as an arm.
        EXPECT_DOUBLE_EQ(double(s.chart.bubble->centre.x), c.moments ? 1495.0 : 2.3);
    }
}
