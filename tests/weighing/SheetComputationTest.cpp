/*
 * Types known scale readings, corrections, loading lines and envelope points into a weighing sheet
 * and compares the texts, chart state and warnings that come out with figures worked out by hand.
 * Readings give net masses and a measured mass; the arm formula turns these into a moment and an
 * arm; corrections shift them; the loading grid starts from the corrected result, and the chart
 * places its total against the envelope. Writing a cell only stores text, so a handler or a button
 * has to be called after it before results are read. Tests share no sheet: each builds its own.
 */
#include "support/QtPrinters.h"
#include "weighing/SheetFixture.h"

#include "engine/NumberText.h"

#include <gtest/gtest.h>

using namespace zentrova;
using zentrova::test::addEnvelope;
using zentrova::test::computedSheet;
using zentrova::test::typeInto;

namespace {

// Adds a correction row and fills its mass, then its arm, running the cell check after each one.
// The first refusal is returned at once, so a refused mass leaves the arm untyped; an empty result
// means both were accepted. The row is taken from the button's answer because the totals row moves
// down with each row added.
std::optional<CellMessage> correction(WeighingSheet& s, const QString& mass, const QString& arm)
{
    const std::optional<CellPosition> at = s.ButtonAddCorrectionClick();
    EXPECT_TRUE(at);
    s.AdvStringGridCorrection.setText(1, at->row, mass);
    if (auto m = s.AdvStringGridCorrectionEditCellDone(1, at->row))
        return m;
    s.AdvStringGridCorrection.setText(2, at->row, arm);
    return s.AdvStringGridCorrectionEditCellDone(2, at->row);
}

// Rounds both sides to the decimals the sheet shows, so a long double carrying binary noise can
// still be compared with a text or a literal.
QString fmt(long double v, int decimals) { return formatFixed(v, decimals); }

} // namespace

TEST(SheetScale, NetMassesAndTheMeasuredMass)
{
    struct Case {
        const char* read;
        const char* tare;
        const char* net;
    };
    // A comma reads like a point, a space between digits is skipped, and text that is not a number
    // counts as zero: "1 250,5" less 0.5 gives 1250.00, while "abc" with an empty tare gives 0.00.
    for (const Case& c : {Case{"312.4", "2.4", "310.00"}, Case{"312,4", "2,4", "310.00"}, Case{"abc", "", "0.00"},
                          Case{"1 250,5", "0.5", "1250.00"}}) {
        WeighingSheet s = computedSheet();
        s.AdvStringGrid1.setText(1, 2, QString::fromUtf8(c.read));
        s.AdvStringGrid1.setText(2, 2, QString::fromUtf8(c.tare));
        // Both cells are written before this single call for column 1, so the net has to be worked
        // out from the whole row and not from the edited cell alone.
        s.AdvStringGrid1EditCellDone(1, 2);
        EXPECT_EQ(s.AdvStringGrid1.text(3, 2), QString::fromUtf8(c.net)) << c.read;
        const long double net = parseDecimal(s.AdvStringGrid1.text(3, 2)).value();
        // The other two wheels keep their nets of 300 and 50, so a net of 310.00 has to show as
        // 660.00, and the unreadable reading still leaves 350.00.
        EXPECT_EQ(s.STMasseMesuree, fmt(300 + net + 50, 2)) << c.read;
    }
}

TEST(SheetScale, AnUnreadableNetMassGivesNoMeasuredMass)
{
    WeighingSheet s = computedSheet();
    // Column 3 holds the computed net. The call below is for row 1 and does not rebuild row 3 from
    // its reading and tare, so the bad text is still there when the three nets are summed.
    s.AdvStringGrid1.setText(3, 3, QStringLiteral("x")); // as a damaged grid file may hold it
    EXPECT_FALSE(s.AdvStringGrid1EditCellDone(1, 1));
    // An unreadable net empties the measured mass instead of counting as zero, which would have
    // shown a plausible but wrong 600.00. The corrected mass falls back to 0.00 rather than to an
    // empty text.
    EXPECT_EQ(s.STMasseMesuree, "");
    EXPECT_EQ(s.STCalcul1, "");
    EXPECT_EQ(s.STMasseVide, "0.00");
}

TEST(SheetScale, RowsOutsideTheThreeWheelsDoNothing)
{
    WeighingSheet s = computedSheet();
    const WeighingSheet before = s;
    // Rows 1 to 3 hold the wheels. 0 is the header, 4 lies past the last wheel and -1 is no row at
    // all, so the handler has to check the row before it touches a cell.
    for (int row : {0, 4, -1}) {
        EXPECT_FALSE(s.AdvStringGrid1EditCellDone(1, row));
        EXPECT_EQ(s.STMasseMesuree, before.STMasseMesuree);
        EXPECT_EQ(s.AdvStringGrid1, before.AdvStringGrid1);
    }
}

TEST(SheetComputation, WithoutCorrectionsTheCorrectedMassIsTheMeasuredOne)
{
    WeighingSheet s = computedSheet();
    EXPECT_EQ(s.STMasseMesuree, "650.00");
    // The moment is 650 × 2.30 = 1495, and dividing it by the mass gives the arm back. The payload
    // further down is the maximum mass less the empty mass, 1000 − 650 = 350.
    EXPECT_EQ(s.STCalcul1, "1495.0000");
    EXPECT_EQ(s.StCalcul2, "2.3000");
    EXPECT_EQ(s.STMasseVide, "650.00");
    EXPECT_EQ(s.STDrefcorr, "2.3000");
    EXPECT_EQ(s.STchargeutile, "350.00");
    EXPECT_TRUE(s.chart.visible);
    EXPECT_TRUE(s.groupBoxesVisible);
    // The loading example starts from the empty mass.
    EXPECT_EQ(s.AdvStringGridDevis.text(1, 1), "2.3000");
    EXPECT_EQ(s.AdvStringGridDevis.text(2, 1), "650.00");
    EXPECT_EQ(s.AdvStringGridDevis.text(3, 1), "1495.00");
    EXPECT_EQ(s.AdvStringGridDevis.text(1, 7), "2.3000");
    EXPECT_EQ(s.AdvStringGridDevis.text(2, 7), "650.00");
}

TEST(SheetComputation, FuelPresentAtTheWeighingIsTakenOff)
{
    WeighingSheet s = computedSheet();
    // A negative mass takes weight off: −45 × 2.41 = −108.45 mkg, which leaves 605 kg and 1495 −
    // 108.45 = 1386.55 mkg.
    EXPECT_FALSE(correction(s, "-45", "2.41"));
    const GridModel& g = s.AdvStringGridCorrection;
    EXPECT_EQ(g.text(3, 2), "-108.45");
    EXPECT_EQ(s.STMasseVide, "605.00");
    EXPECT_EQ(s.STDrefcorr, "2.2918"); // (650 × 2.30 − 108.45) / 605
    EXPECT_EQ(s.STchargeutile, "395.00");
    // Row 1 is the aircraft as weighed and the new correction took row 2, so the totals now stand
    // in row 3.
    EXPECT_EQ(g.text(1, 3), "605.00");
    EXPECT_EQ(g.text(3, 3), "1386.55");
    // A variable left again recomputes from the scale and keeps the correction.
    EXPECT_FALSE(s.EditVarExit());
    EXPECT_EQ(s.STMasseVide, "605.00");
    EXPECT_EQ(s.STDrefcorr, "2.2918");
}

// Every figure comes from the arm as computed, not from its four decimals
// shown: the same readings and corrections give the same texts whatever
// the order they were typed in. 837.20 kg with MO = 1893.059 mkg sits at
// 2.26118 m, shown 2.2612; its moment is 1893.06, not 837.20 × 2.2612 =
// 1893.08, and taking off 21.5 kg at 2.424 m leaves 1840.94 mkg.
TEST(SheetComputation, TheOrderOfTypingChangesNoFigure)
{
    // Runs the handler after each of the six cells, so the sheet passes through half-filled states
    // that must leave no trace. The nets end at 310.0, 307.4 and 219.8 kg, together 837.2; the
    // third goes with A and the other two with B: 219.8 × 0.787 + 617.4 × 2.786 = 1893.059 mkg.
    const auto readings = [](WeighingSheet& s) {
        const char* typed[][2] = {{"312.4", "2.4"}, {"309.8", "2.4"}, {"221.6", "1.8"}};
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col <= 2; ++col) {
                s.AdvStringGrid1.setText(col, row, typed[row - 1][col - 1]);
                s.AdvStringGrid1EditCellDone(col, row);
            }
    };
    const auto fuel = [](WeighingSheet& s) { EXPECT_FALSE(correction(s, "-21.5", "2.424")); };
    // Collects the result fields and the cells of both grids as shown, leaving out the header row
    // and the label column, so two orders of typing can be compared in one go.
    const auto figures = [](const WeighingSheet& s) {
        QStringList f{s.STCalcul1, s.StCalcul2, s.STMasseVide, s.STDrefcorr, s.STchargeutile};
        for (const GridModel* g : {&s.AdvStringGridCorrection, &s.AdvStringGridDevis})
            for (int r = 1; r < g->rowCount(); ++r)
                for (int c = 1; c < g->colCount(); ++c)
                    f << g->text(c, r);
        return f;
    };
    std::vector<QStringList> orders;
    // Order 0 types the readings and then the fuel, order 1 the fuel while no wheel has been read
    // yet, and order 2 is order 0 followed by one more recompute, which would expose a figure
    // rebuilt from its own rounded text.
    for (int order = 0; order < 3; ++order) {
        WeighingSheet s;
        s.StMTow = "1150.00";
        s.Lblegabs = "Bras de levier";
        s.Formul4 = "MO Vide=N.A+(D+G).B";
        s.Formul5 = "Dcg=MO vide / Masse à vide";
        s.Lbformul1 = "A=";
        s.Lbformul2 = "B=";
        s.EditVar1 = "0.787";
        s.EditVar2 = "2.786";
        if (order == 1) {
            fuel(s);
            readings(s);
        } else {
            readings(s);
            fuel(s);
        }
        if (order == 2) {
            EXPECT_FALSE(s.EditVarExit());
        }
        const GridModel& g = s.AdvStringGridCorrection;
        // These fixed figures are needed beside the comparison of the orders below, which would
        // also pass if the three orders agreed on the same wrong value.
        EXPECT_EQ(QStringList({g.text(3, 1), g.text(1, 3), g.text(2, 3), g.text(3, 3)}),
                  QStringList({"1893.06", "815.70", "2.2569", "1840.94"}))
            << order;
        EXPECT_EQ(s.AdvStringGridDevis.text(3, 1), "1840.94") << order;
        orders.push_back(figures(s));
    }
    EXPECT_EQ(orders[1], orders[0]);
    EXPECT_EQ(orders[2], orders[0]);
}

TEST(SheetComputation, ACommaInACorrectionMassBecomesAPoint)
{
    WeighingSheet s = computedSheet();
    // Masses are rewritten with two decimals and arms with four, and the parsed value enters the
    // sum: 650 + 1.5 = 651.50.
    EXPECT_FALSE(correction(s, "1,5", "2"));
    EXPECT_EQ(s.AdvStringGridCorrection.text(1, 2), "1.50");
    EXPECT_EQ(s.AdvStringGridCorrection.text(2, 2), "2.0000");
    EXPECT_EQ(s.STMasseVide, "651.50");
}

TEST(SheetComputation, NoScaleReadingGivesNothingAndSaysNothing)
{
    const WeighingSheet s = computedSheet(QStringLiteral("0"), QStringLiteral("0"));
    // A mass of zero is still a result and shows as 0.00, unlike an unreadable net, which empties
    // the field. The moment and the arm stay blank, since no arm can be had by dividing by a mass
    // of zero.
    EXPECT_EQ(s.STMasseMesuree, "0.00");
    EXPECT_EQ(s.STCalcul1, "");
    EXPECT_EQ(s.StCalcul2, "");
    EXPECT_EQ(s.STMasseVide, "0.00");
    EXPECT_FALSE(s.chart.visible);
}

TEST(SheetComputation, AFormulaErrorKeepsTheCorrectedMassAndDrawsNothing)
{
    WeighingSheet s = computedSheet();
    // Drops the chart drawn while the sheet was set up, so a visible chart further down could only
    // come from a new drawing.
    s.chart = {};
    s.AdvStringGridCorrection.setText(1, 1, QString()); // to see it filled again
    // The formula knows Dn, Dl and Dr. Renaming the third label to X leaves Dr without a value
    // although the number 2.30 itself is readable.
    s.Lbformul3 = QStringLiteral("X=");
    s.EditVar3 = QStringLiteral("2.30");
    const std::optional<QString> warning = s.EditVarExit();
    ASSERT_TRUE(warning);
    // The warning quotes the formula and the three labels in their order, which lets the user spot
    // the one that does not fit.
    EXPECT_EQ(*warning, "Formule MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr) non comprise vis à vis des variables Dn= Dl= X=");
    EXPECT_EQ(s.STCalcul1, "");
    EXPECT_EQ(s.StCalcul2, "");
    // The corrected mass needs masses alone, so it survives the failed formula while the arm
    // beside it is emptied.
    EXPECT_EQ(s.STMasseVide, "650.00");
    EXPECT_EQ(s.STDrefcorr, "");
    EXPECT_FALSE(s.chart.visible);
    EXPECT_FALSE(s.PrepareGraphe());
    // An envelope edit cannot draw either while the results are empty.
    addEnvelope(s, {{"2.1", "700"}, {"2.5", "700"}, {"2.3", "900"}});
    EXPECT_FALSE(s.chart.visible);
}

// A sheet drawn with fuel taken off and a loading line, whose pair then
// fails: the corrected mass and what is made of masses alone stay, and no
// arm, moment, point or verdict is left over from the drawing before, nor
// made from an arm of 0.
TEST(SheetComputation, AFailedFormulaLeavesNoArmAndNothingMadeFromOne)
{
    WeighingSheet s = computedSheet();
    addEnvelope(s, {{"2.1", "600"}, {"2.5", "600"}, {"2.5", "900"}, {"2.1", "900"}});
    EXPECT_FALSE(correction(s, "-45", "2.41"));
    // The line of 60 kg at 2.41 m adds 144.60 mkg and brings the loaded aircraft to 665 kg and
    // 1531.15 mkg, about 2.3025 m. That lies well inside the box of 2.1 to 2.5 m and 600 to 900
    // kg, so there is a bubble and a verdict to lose afterwards.
    EXPECT_FALSE(typeInto(s.AdvStringGridDevis, 1, 2, "2.41",
                          [&](int c, int r) { return s.AdvStringGridDevisEditCellDone(c, r); }));
    EXPECT_FALSE(typeInto(s.AdvStringGridDevis, 2, 2, "60",
                          [&](int c, int r) { return s.AdvStringGridDevisEditCellDone(c, r); }));
    ASSERT_TRUE(s.chart.bubble);
    // inEnvelope is an optional bool, so this checks that a verdict exists, not that it says
    // inside. In the same way EXPECT_FALSE on it further down means that there is no verdict, not
    // that the point lies outside.
    ASSERT_TRUE(s.chart.inEnvelope);

    s.Lbformul3 = QStringLiteral("X=");
    ASSERT_TRUE(s.EditVarExit());
    const GridModel& c = s.AdvStringGridCorrection;
    const GridModel& d = s.AdvStringGridDevis;
    // The shown texts are copied into the table when it is built, so the loop judges the state
    // right after the failed formula. Products of a line's own mass and arm stay, such as −45 ×
    // 2.41 and 60 × 2.41; whatever needs the weighed arm has to be empty.
    const struct {
        const char* what;
        QString shown;
        const char* expected;
    } fields[] = {
        {"corrected mass", s.STMasseVide, "605.00"},
        {"payload", s.STchargeutile, "395.00"},
        {"corrected arm", s.STDrefcorr, ""},
        {"arm as weighed", s.StCalcul2, ""},
        {"weighed mass", c.text(1, 1), "650.00"},
        {"weighed arm", c.text(2, 1), ""},
        {"weighed moment", c.text(3, 1), ""},
        {"fuel moment, from its own arm", c.text(3, 2), "-108.45"},
        {"corrected total mass", c.text(1, 3), "605.00"},
        {"corrected total arm", c.text(2, 3), ""},
        {"corrected total moment", c.text(3, 3), ""},
        {"empty aircraft's arm in the loading", d.text(1, 1), ""},
        {"empty aircraft's mass in the loading", d.text(2, 1), "605.00"},
        {"empty aircraft's moment in the loading", d.text(3, 1), ""},
        {"fuel loaded", d.text(3, 2), "144.60"},
        {"loaded arm", d.text(1, 7), ""},
        {"loaded mass", d.text(2, 7), "665.00"},
        {"loaded moment", d.text(3, 7), ""},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.shown, QString::fromUtf8(f.expected)) << f.what;
    EXPECT_FALSE(s.chart.bubble);
    EXPECT_FALSE(s.chart.inEnvelope);
    EXPECT_FALSE(s.describeChart().bubble);
    // The edges come from typed envelope points and owe nothing to the weighed arm, so the four
    // corners still give four edges.
    EXPECT_EQ(s.describeChart().edges.size(), 4u);

    // A correction typed meanwhile moves the corrected mass, still without an arm.
    EXPECT_FALSE(correction(s, "10", "1"));
    // 605 + 10 = 615, and the 60 kg loading line brings the loaded mass to 675.
    EXPECT_EQ(s.STMasseVide, "615.00");
    EXPECT_EQ(s.AdvStringGridDevis.text(2, 7), "675.00");
    EXPECT_EQ(s.STDrefcorr, "");

    // The pair mended, every arm comes back.
    s.Lbformul3 = QStringLiteral("Dr=");
    EXPECT_FALSE(s.EditVarExit());
    // The expected arm is built from the unrounded moment: (1495 − 108.45 + 10) / 615 = 2.2708. It
    // includes the correction accepted while the formula was failing.
    EXPECT_EQ(s.STDrefcorr, fmt((650 * 2.3L - 108.45L + 10) / 615, 4));
    EXPECT_EQ(s.AdvStringGridDevis.text(1, 1), s.STDrefcorr);
    EXPECT_FALSE(s.AdvStringGridDevis.text(1, 7).isEmpty());
    EXPECT_TRUE(s.chart.bubble);
}

TEST(SheetChart, EmptyOrZeroBoundsAreWidenedByAFifthOfTheSpan)
{
    // A typed bound takes part in the span: with 500 as the lower one the span is 1000 − 500 =
    // 500, and a fifth of it puts the top at 1100.00. With 1100 as the upper one, 1100 − 605 = 495
    // gives 605 − 99 = 506.00. The typed text itself is kept as it is, 500 and not 500.00.
    struct Case {
        const char* ymin;
        const char* ymax;
        const char* shownMin;
        const char* shownMax;
    };
    // Corrected empty mass 605, MTOW 1000: a span of 395, a fifth is 79.
    for (const Case& c : {Case{"", "", "526.00", "1079.00"}, Case{"0", "0.00", "526.00", "1079.00"},
                          Case{"500", "", "500", "1100.00"}, Case{"", "1100", "506.00", "1100"}}) {
        WeighingSheet s = computedSheet();
        s.EditYmin = QString::fromUtf8(c.ymin);
        s.EditYmax = QString::fromUtf8(c.ymax);
        // This brings the empty mass to 605 before the missing bounds are filled in. Filled at 650
        // they would read 580.00 and 1070.00, and they would then be kept like typed ones.
        EXPECT_FALSE(correction(s, "-45", "2.41"));
        EXPECT_EQ(s.EditYmin, QString::fromUtf8(c.shownMin)) << c.ymin << " " << c.ymax;
        EXPECT_EQ(s.EditYmax, QString::fromUtf8(c.shownMax)) << c.ymin << " " << c.ymax;
        // The axis must take the bounds written back into the fields instead of scaling itself, so
        // that chart and fields agree.
        EXPECT_FALSE(s.chart.left.automatic);
        EXPECT_EQ(fmt(s.chart.left.minimum, 2), FormateNombre(s.EditYmin, "%.2f"));
    }
}

TEST(SheetChart, TheFirstDrawingWidensByAFifthOfTheSpanToo)
{
    // A sheet opened from a stored weighing computes once, with the net
    // masses of the other wheels as the grid file holds them.
    WeighingSheet s = computedSheet(QStringLiteral("0"), QStringLiteral("0"));
    s.AdvStringGrid1.setText(1, 1, QStringLiteral("300"));
    // Only the net column of rows 2 and 3 is filled, while their readings stay at zero. The single
    // call for row 1 has to add these nets as they are: 300 + 300 + 50 = 650.
    s.AdvStringGrid1.setText(3, 2, QStringLiteral("300.00"));
    s.AdvStringGrid1.setText(3, 3, QStringLiteral("50.00"));
    s.EditYmin.clear();
    s.EditYmax.clear();
    s.EditXmin.clear();
    s.EditXmax.clear();
    EXPECT_FALSE(s.AdvStringGrid1EditCellDone(1, 1));
    ASSERT_EQ(s.STMasseVide, "650.00");
    // The span is 1000 − 650 = 350 and a fifth is 70, which gives 580 and 1070. Bounds worked out
    // before the empty mass was known would differ, and no second drawing follows to hide that.
    EXPECT_EQ(s.EditYmin, "580.00");
    EXPECT_EQ(s.EditYmax, "1070.00");
}

TEST(SheetChart, IncrementsFromTheMinorCounts)
{
    struct Case {
        const char* xmin;
        const char* xmax;
        int minors;
        const char* increment;
    };
    // The increment is the span over the minor count: 0.6 / 10 = 0.06 and 2.0 / 4 = 0.5. Swapped
    // bounds give the same positive step, and a count of zero gives 0.5 instead of a division by
    // zero.
    for (const Case& c : {Case{"2.0", "2.6", 10, "0.0600"}, Case{"2.6", "2.0", 10, "0.0600"},
                          Case{"1.5", "3.5", 4, "0.5000"}, Case{"2.0", "2.6", 0, "0.5000"}}) {
        WeighingSheet s = computedSheet();
        s.EditXmin = QString::fromUtf8(c.xmin);
        s.EditXmax = QString::fromUtf8(c.xmax);
        s.SpinEditXMineur = c.minors;
        s.SpinEditXMineurChange();
        EXPECT_EQ(fmt(s.chart.bottom.increment, 4), c.increment) << c.xmin << " " << c.minors;
        // Swapped bounds are not put in order: with 2.6 typed as the lower one, the axis minimum
        // stays 2.6.
        EXPECT_EQ(fmt(s.chart.bottom.minimum, 4), FormateNombre(QString::fromUtf8(c.xmin), "%.4f"));
    }
}

TEST(SheetChart, EnvelopeEdgesCloseThePolygon)
{
    WeighingSheet s = computedSheet();
    addEnvelope(s, {{"2.1", "700"}, {"2.5", "700"}, {"2.3", "900"}});
    // The count includes the header row, so three points make four rows, and point n stands in row
    // n.
    ASSERT_EQ(s.AdvStringGridEnveloppe.rowCount(), 4);
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(0, 3), "3");
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(1, 3), "2.3000");
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(2, 3), "900.00");
    // Edges follow the rows, and the last one runs from point 3 back to point 1.
    const std::vector<EnvelopeEdge> expected{
        {{2.1L, 700}, {2.5L, 700}}, {{2.5L, 700}, {2.3L, 900}}, {{2.3L, 900}, {2.1L, 700}}};
    ASSERT_EQ(s.chart.edges.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The x values are compared at four decimals because they come from decimal text with no
        // exact binary form; the masses are whole numbers and can be compared exactly.
        EXPECT_EQ(fmt(s.chart.edges[i].from.x, 4), fmt(expected[i].from.x, 4)) << i;
        EXPECT_EQ(fmt(s.chart.edges[i].to.x, 4), fmt(expected[i].to.x, 4)) << i;
        EXPECT_EQ(s.chart.edges[i].from.y, expected[i].from.y) << i;
        EXPECT_EQ(s.chart.edges[i].to.y, expected[i].to.y) << i;
    }
    // A point that does not read leaves a gap instead of a wrong edge.
    s.AdvStringGridEnveloppe.setText(2, 2, QStringLiteral("?"));
    s.ButtonGraphClick();
    EXPECT_EQ(s.chart.edges.size(), 1u); // only 3 → 1 is left
}

// Past a thousand points the envelope is drawn from its first thousand,
// closed on its first point, and the sheet says so.
TEST(SheetChart, AnEnvelopeOfThousandsOfPointsIsDrawnFromItsFirst)
{
    // A closed outline has as many edges as points, so 1000 points give 1000 edges. That is the
    // last count without a warning; 1001 keeps the same edges and adds the warning.
    const struct {
        int points;
        std::size_t edges;
        const char* warning;
    } cases[] = {
        {1000, 1000, ""},
        {1001, 1000, "Enveloppe de 1001 points : seuls les 1000 premiers sont tracés"},
        {5000, 1000, "Enveloppe de 5000 points : seuls les 1000 premiers sont tracés"},
    };
    for (const auto& c : cases) {
        WeighingSheet s = computedSheet();
        GridModel& env = s.AdvStringGridEnveloppe;
        env.setRowCount(c.points + 1);
        for (int i = 1; i <= c.points; ++i) {
            env.setText(0, i, QString::number(i));
            // Point i sits at 2 + i / 10000, so point 1 is at 2.0001 and point 1000 at 2.1000. The
            // closing edge shows where the cut fell: with 5000 points it would start at 2.5000 if
            // they were all drawn.
            env.setText(1, i, QString::number(2 + i * 1e-4, 'f', 4));
            env.setText(2, i, QString::number(500 + i % 2 * 400));
        }
        s.ButtonGraphClick();
        ASSERT_EQ(s.chart.edges.size(), c.edges) << c.points;
        EXPECT_EQ(fmt(s.chart.edges.back().from.x, 4), "2.1000") << c.points;
        EXPECT_EQ(fmt(s.chart.edges.back().to.x, 4), "2.0001") << c.points;
        EXPECT_EQ(envelopeCutWarning(s.chart), QString::fromUtf8(c.warning)) << c.points;
    }
}

TEST(SheetChart, RemovingEveryPointLeavesAChartWithoutEdges)
{
    WeighingSheet s = computedSheet();
    addEnvelope(s, {{"2.1", "700"}, {"2.5", "700"}});
    EXPECT_TRUE(s.ButtonSupppointClick(1));
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(0, 1), "1"); // renumbered
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(1, 1), "2.5000");
    // One remaining point still counts one edge, and removing that point as well leaves none.
    EXPECT_EQ(s.chart.edges.size(), 1u);
    EXPECT_TRUE(s.ButtonSupppointClick(1));
    EXPECT_EQ(s.AdvStringGridEnveloppe.rowCount(), 1);
    EXPECT_TRUE(s.chart.visible);
    EXPECT_TRUE(s.chart.edges.empty());
    EXPECT_FALSE(s.chart.inEnvelope);
    // Only the header row is left, so row 1 no longer exists and nothing can be removed.
    EXPECT_FALSE(s.ButtonSupppointClick(1));
}

TEST(SheetChart, WithoutXBoundsTheAxisSpansTheEnvelopeAndTheLoadingPoint)
{
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> envelope;
        const char* legend;
        const char* xmin;
        const char* xmax;
    };
    const Case cases[] = {
        // Envelope 2.1 … 2.5 around the loading point at 2.30: a fifth of 0.4 on each side.
        {{{"2.1", "700"}, {"2.5", "700"}, {"2.3", "900"}}, "Bras de levier (m)", "2.0200", "2.5800"},
        // The loading point at 2.30 lies left of the envelope: it widens the span.
        {{{"2.4", "700"}, {"2.6", "700"}, {"2.5", "900"}}, "Bras de levier (m)", "2.2400", "2.6600"},
        // No envelope: the loading point alone, one metre to its right.
        {{}, "Bras de levier (m)", "2.1000", "3.5000"},
        // Moments: the loading moment 1495 and the envelope's.
        {{{"1400", "700"}, {"1800", "700"}, {"1600", "900"}}, "Moment (mkg)", "1320.0000", "1880.0000"},
    };
    for (const Case& c : cases) {
        WeighingSheet s = computedSheet();
        // The legend decides whether the envelope's x values are arms or moments, so it is set
        // before the points are typed and formatted.
        s.Lblegabs = QString::fromUtf8(c.legend);
        addEnvelope(s, c.envelope);
        // The drawings so far have already filled these bounds. They have to be emptied again,
        // since a bound that holds a value is kept and the envelope would not widen it.
        s.EditXmin.clear();
        s.EditXmax.clear();
        s.ButtonGraphClick();
        EXPECT_EQ(s.EditXmin, c.xmin) << c.legend << " " << c.xmax;
        EXPECT_EQ(s.EditXmax, c.xmax) << c.legend << " " << c.xmax;
    }
}

TEST(SheetChart, TheLoadingBubbleAndWhetherItLiesInTheEnvelope)
{
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> envelope;
        // Three outcomes: inside, outside, and no verdict when the points do not form a polygon.
        std::optional<bool> inside;
    };
    const Case cases[] = {
        {{{"2.1", "650"}, {"2.5", "650"}, {"2.5", "1000"}, {"2.1", "1000"}}, true}, // on the lower edge
        {{{"2.3", "650"}, {"2.5", "650"}, {"2.5", "1000"}}, true},                  // on a vertex
        {{{"2.31", "650"}, {"2.5", "650"}, {"2.5", "1000"}}, false},
        {{{"2.1", "700"}, {"2.5", "700"}, {"2.3", "900"}}, false}, // below the envelope
        {{{"2.1", "700"}, {"2.5", "700"}}, std::nullopt},          // not a polygon
    };
    for (const Case& c : cases) {
        WeighingSheet s = computedSheet();
        addEnvelope(s, c.envelope);
        s.ButtonGraphClick();
        ASSERT_TRUE(s.chart.bubble);
        EXPECT_EQ(fmt(s.chart.bubble->centre.x, 4), "2.3000");
        EXPECT_EQ(s.chart.bubble->centre.y, 650);
        EXPECT_EQ(s.chart.inEnvelope, c.inside) << s.AdvStringGridEnveloppe.text(1, 1).toStdString();
    }
    // The mass axis runs 580 … 1070: a radius of 490 / 50 = 9.8, rounded to 10.
    WeighingSheet s = computedSheet();
    s.chart = {};
    s.EditYmin.clear();
    s.EditYmax.clear();
    s.ButtonGraphClick();
    ASSERT_TRUE(s.chart.bubble);
    EXPECT_EQ(s.chart.bubble->radius, 10);
    // Without a total mass there is neither a bubble nor a verdict.
    addEnvelope(s, {{"2.1", "650"}, {"2.5", "650"}, {"2.5", "1000"}});
    // The envelope just added would allow a verdict, so its absence comes from the mass. One
    // unreadable loading line is enough to void the whole total.
    s.AdvStringGridDevis.setText(2, 3, QStringLiteral("?"));
    s.ButtonGraphClick();
    EXPECT_FALSE(s.chart.bubble);
    EXPECT_FALSE(s.chart.inEnvelope);
    EXPECT_EQ(s.AdvStringGridDevis.text(1, 7), ""); // no arm left from the earlier total
}

TEST(SheetChart, RadiusRoundsHalvesToEven)
{
    // 2.5, 3.5 and 7.5 have exact binary forms and so are true ties: 2.5 goes down to 2 while 3.5
    // goes up to 4. Rounding halves away from zero would give 3 for the first.
    for (auto [value, rounded] : {std::pair{2.5L, 2.0L}, {3.5L, 4.0L}, {9.8L, 10.0L}, {0.4L, 0.0L}, {7.5L, 8.0L}})
        EXPECT_EQ(roundHalfEven(value), rounded) << double(value);
}

TEST(SheetChart, CursorReadOutIsRedOutsideTheEmptyMassToMtowBand)
{
    WeighingSheet s = computedSheet();
    ASSERT_FALSE(correction(s, "-45", "2.41")); // empty mass 605.00, MTOW 1000.00
    struct Case {
        long double y;
        const char* shown;
        bool red;
    };
    // The colour follows the figure as shown: 604.996 reads 605.00 and is not red, while 604.99
    // is. Both ends of the band, 605 and 1000, belong to it.
    for (const Case& c : {Case{604.99L, "604.99", true}, Case{605, "605.00", false}, Case{604.996L, "605.00", false},
                          Case{800, "800.00", false}, Case{1000, "1000.00", false}, Case{1000.01L, "1000.01", true}}) {
        s.Chart1MouseMove(2.123456L, c.y);
        EXPECT_EQ(s.stx, "2.1235");
        EXPECT_EQ(s.sty, c.shown);
        EXPECT_EQ(s.styRed, c.red) << c.shown;
    }
}

TEST(SheetChart, InsidePolygonCountsTheBorderAsInside)
{
    const std::vector<ChartPoint> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // The vertex at (2, 1) cuts a notch into the top. (2, 2) falls in the notch and is outside
    // although it lies within the bounding box, (1, 2) is just under the left slope, and (3, 2.5)
    // is exactly on the right one.
    const std::vector<ChartPoint> concave{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    struct Case {
        const std::vector<ChartPoint>* polygon;
        ChartPoint p;
        bool inside;
    };
    // The points a ten-thousandth beyond the square must count as outside, so any tolerance that
    // lets the border count as inside has to be smaller than that.
    for (const Case& c : {Case{&square, {1, 1}, true}, Case{&square, {2, 1}, true}, Case{&square, {0, 0}, true},
                          Case{&square, {1, 2}, true}, Case{&square, {2.0001L, 1}, false},
                          Case{&square, {1, -0.0001L}, false}, Case{&concave, {2, 2}, false},
                          Case{&concave, {1, 2}, true}, Case{&concave, {3, 2.5L}, true}, Case{&concave, {2, 1}, true}})
        EXPECT_EQ(insidePolygon(*c.polygon, c.p), c.inside) << double(c.p.x) << "," << double(c.p.y);
}
