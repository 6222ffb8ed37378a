/*
 * Edits the correction, envelope and loading grids of a weighing sheet and checks which cells are
 * accepted, what is recalculated, and how rows are added, moved and removed. An edit writes the
 * text first and then calls the grid's handler, which either returns a message with the cell's
 * position or formats the cell and recomputes. The corrected empty mass and the maximum take-off
 * mass limit what the cells may hold, so the shared starting sheet fixes them at 605 and 1000 kg.
 * Many tests copy the sheet beforehand and compare afterwards, to show that a refused action left
 * the results alone.
 */
#include "support/QtPrinters.h"
#include "weighing/SheetFixture.h"

#include <gtest/gtest.h>

using namespace zentrova;
using zentrova::test::addEnvelope;
using zentrova::test::computedSheet;

namespace {

// Selects the grid in edit(). Its number is printed in failure traces: 0 for corrections, 1 for
// envelope, 2 for loading.
enum class Grid { Corrections, Envelope, Loading };

// Stores the text and then runs the handler of the same grid, as when the user leaves a cell. An
// empty result means the cell was accepted; otherwise the message names the refused cell.
std::optional<CellMessage> edit(WeighingSheet& s, Grid grid, int col, int row, const QString& text)
{
    switch (grid) {
    case Grid::Corrections:
        s.AdvStringGridCorrection.setText(col, row, text);
        return s.AdvStringGridCorrectionEditCellDone(col, row);
    case Grid::Envelope:
        s.AdvStringGridEnveloppe.setText(col, row, text);
        return s.AdvStringGridEnveloppeEditCellDone(col, row);
    case Grid::Loading: s.AdvStringGridDevis.setText(col, row, text); return s.AdvStringGridDevisEditCellDone(col, row);
    }
    // The three enumerators return inside the switch; this line gives the function a result on the
    // path the compiler still sees after it.
    return std::nullopt;
}

// Corrected empty mass 605.00 (fuel present at the weighing), MTOW 1000.00,
// one correction row (2), one envelope point (1), the loading rows 2 … 6.
WeighingSheet sheetWithARowInEachGrid()
{
    WeighingSheet s = computedSheet();
    const std::optional<CellPosition> at = s.ButtonAddCorrectionClick();
    // The arm goes in before the mass, so the mass finds its arm already there: 650 − 45 = 605 kg
    // and a correction moment of −45 × 2.41 = −108.45 mkg.
    edit(s, Grid::Corrections, 2, at->row, "2.41");
    edit(s, Grid::Corrections, 1, at->row, "-45");
    addEnvelope(s, {{"2.2", "700"}});
    return s;
}

// Corrections and loading lines share this wording; the envelope has its own for the same limit.
const QString overMtow =
    QStringLiteral("Vous ne pouvez pas dépasser la masse maximale au décollage enregistrée précédement (1000.00 kg)");

} // namespace

TEST(SheetCellChecks, EveryMessageWithItsConditionAndCell)
{
    struct Case {
        Grid grid;
        int col;
        int row;
        const char* typed;
        std::optional<QString> message; // nothing: accepted
    };
    // The limits themselves are allowed: 1000 passes and 1000.01 does not, and an envelope mass of
    // 605 passes where 604.99 is refused. Only a correction may be negative. An envelope mass of 0
    // or −3 is also below 605, yet it gets the message about <=0, so that check has to come first.
    const Case cases[] = {
        {Grid::Corrections, 1, 2, "1000.01", overMtow},
        {Grid::Corrections, 1, 2, "1000", std::nullopt},
        {Grid::Corrections, 1, 2, "-45", std::nullopt},
        {Grid::Corrections, 2, 2, "x", std::nullopt}, // unreadable typing becomes 0.0000
        {Grid::Envelope, 2, 1, "0", QStringLiteral("Une masse <=0 est impossible")},
        {Grid::Envelope, 2, 1, "-3", QStringLiteral("Une masse <=0 est impossible")},
        {Grid::Envelope, 2, 1, "1000.01",
         QStringLiteral("L'enveloppe de centrage ne peut pas dépasser la masse maximale au décollage enregistrée "
                        "précédement (1000.00 kg)")},
        {Grid::Envelope, 2, 1, "1000", std::nullopt},
        {Grid::Envelope, 2, 1, "605", std::nullopt},
        {Grid::Envelope, 2, 1, "604.99",
         QStringLiteral(
             "L'enveloppe de centrage ne peut pas aller en dessous de la masse à vide calculée (605.00 kg)")},
        {Grid::Envelope, 1, 1, "2,35", std::nullopt},
        {Grid::Loading, 2, 3, "-1", QStringLiteral("Une masse <0 est impossible")},
        {Grid::Loading, 2, 3, "0", std::nullopt},
        {Grid::Loading, 2, 3, "1000.5", overMtow},
        {Grid::Loading, 2, 3, "80", std::nullopt},
        {Grid::Loading, 1, 3, "2,1", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh sheet, because a refused text or an accepted mass would change
        // the limits and totals seen by the next case.
        WeighingSheet s = sheetWithARowInEachGrid();
        const std::optional<CellMessage> got = edit(s, c.grid, c.col, c.row, QString::fromUtf8(c.typed));
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(int(c.grid)));
        // The message is compared together with its column and row, as the caller needs them to
        // point at the refused cell.
        if (c.message)
            EXPECT_EQ(got, (CellMessage{*c.message, c.col, c.row}));
        else
            EXPECT_EQ(got, std::nullopt);
    }
}

TEST(SheetCellChecks, ARefusedCellChangesNothingElse)
{
    WeighingSheet s = sheetWithARowInEachGrid();
    const WeighingSheet before = s;
    ASSERT_TRUE(edit(s, Grid::Loading, 2, 3, "-1"));
    EXPECT_EQ(s.AdvStringGridDevis.text(2, 7), before.AdvStringGridDevis.text(2, 7));
    EXPECT_EQ(s.AdvStringGridDevis.text(1, 7), before.AdvStringGridDevis.text(1, 7));
    // The bubble stands at the height of the total mass, so an unchanged centre shows that the
    // refused −1 did not reach the chart.
    EXPECT_EQ(s.chart.bubble->centre.y, before.chart.bubble->centre.y);
    ASSERT_TRUE(edit(s, Grid::Corrections, 1, 2, "2000"));
    // With 2000 taken into account the empty mass and the row's moment would both have moved; they
    // still show the −45 kg correction.
    EXPECT_EQ(s.STMasseVide, "605.00");
    EXPECT_EQ(s.AdvStringGridCorrection.text(3, 2), "-108.45");
}

TEST(SheetCellChecks, AcceptedCellsAreFormattedAndRecomputed)
{
    WeighingSheet s = sheetWithARowInEachGrid();
    // The arm is accepted while the line has no mass yet, so a line can be filled in either order.
    EXPECT_FALSE(edit(s, Grid::Loading, 1, 3, "2,1"));
    EXPECT_FALSE(edit(s, Grid::Loading, 2, 3, "80"));
    const GridModel& d = s.AdvStringGridDevis;
    EXPECT_EQ(d.text(1, 3), "2.1000");
    EXPECT_EQ(d.text(2, 3), "80.00");
    EXPECT_EQ(d.text(3, 3), "168.00");
    // 605.00 kg at 2.2918 m, that is the corrected 650 × 2.30 − 108.45 =
    // 1386.55 mkg (not 605 × 2.2918 = 1386.54), and 80 kg at 2.10 m.
    EXPECT_EQ(d.text(3, 1), "1386.55");
    // 605 + 80 = 685 kg and 1386.55 + 80 × 2.10 = 1554.55 mkg, whose quotient is 2.2694 m.
    EXPECT_EQ(d.text(2, 7), "685.00");
    EXPECT_EQ(d.text(3, 7), "1554.55");
    EXPECT_EQ(d.text(1, 7), "2.2694");
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(1, 1), "2.2000");
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(2, 1), "700.00");
}

TEST(SheetCellChecks, ValidateButtonsRunOnlyAfterAnEdit)
{
    WeighingSheet s = sheetWithARowInEachGrid();
    // These three values would be refused, but setText does not record an edited cell, so the
    // buttons find nothing to check.
    s.AdvStringGridDevis.setText(2, 3, QStringLiteral("-2"));
    s.AdvStringGridEnveloppe.setText(2, 1, QStringLiteral("0"));
    s.AdvStringGridCorrection.setText(1, 2, QStringLiteral("5000"));
    EXPECT_FALSE(s.ButtonValidDevisClick());
    EXPECT_FALSE(s.ButtonValidClick());
    EXPECT_FALSE(s.ButtonValidCorrectionClick());
    EXPECT_EQ(s.AdvStringGridDevis.text(2, 3), "-2"); // not even re-formatted

    // Each grid records its own edited cell, and these calls are what make the buttons look at it.
    // The three checks that follow are all refused, so none of them clears the record of another
    // grid.
    s.AdvStringGridDevisEditChange(2, 3);
    s.AdvStringGridEnveloppeEditChange(2, 1);
    s.AdvStringGridCorrectionEditChange(1, 2);
    EXPECT_EQ(s.ButtonValidDevisClick(), (CellMessage{"Une masse <0 est impossible", 2, 3}));
    EXPECT_EQ(s.ButtonValidClick(), (CellMessage{"Une masse <=0 est impossible", 2, 1}));
    EXPECT_EQ(s.ButtonValidCorrectionClick(), (CellMessage{overMtow, 1, 2}));

    // A check that passes forgets the edited cells of every grid.
    s.AdvStringGridDevis.setText(2, 3, QStringLiteral("10"));
    EXPECT_FALSE(s.ButtonValidDevisClick());
    // Zero stands for no edited cell. The positions of the envelope and correction grids are
    // cleared as well, which is why the −1 written below goes unnoticed until that cell is edited
    // again.
    EXPECT_EQ(s.thecol, 0);
    EXPECT_EQ(s.therowcorrection, 0);
    s.AdvStringGridEnveloppe.setText(2, 1, QStringLiteral("-1"));
    EXPECT_FALSE(s.ButtonValidClick());
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(2, 1), "-1");
}

TEST(SheetRows, FirstAndTotalsRowsCanNeitherBeEditedNorRemoved)
{
    WeighingSheet s = sheetWithARowInEachGrid();
    // The totals row is the last one and moves as rows are added, so its index is taken from the
    // row count: 3 here for corrections and 7 for the loading grid.
    const int correctionsTotals = s.AdvStringGridCorrection.rowCount() - 1;
    const int loadingTotals = s.AdvStringGridDevis.rowCount() - 1;
    for (int col = 0; col < 4; ++col) {
        for (int row : {0, 1, correctionsTotals})
            EXPECT_FALSE(isEditableCell(SheetGridKind::Corrections, s.AdvStringGridCorrection, col, row))
                << col << "," << row;
        for (int row : {0, 1, loadingTotals})
            EXPECT_FALSE(isEditableCell(SheetGridKind::Loading, s.AdvStringGridDevis, col, row)) << col << "," << row;
        // On the scale only the reading and the tare can be typed, since the net is computed.
        // Corrections and loading lines also let their label in column 0 be typed but not the
        // moment in column 3; in the envelope column 0 is the point's number and stays closed.
        EXPECT_EQ(isEditableCell(SheetGridKind::Scale, s.AdvStringGrid1, col, 2), col == 1 || col == 2);
        EXPECT_EQ(isEditableCell(SheetGridKind::Corrections, s.AdvStringGridCorrection, col, 2), col < 3);
        EXPECT_EQ(isEditableCell(SheetGridKind::Loading, s.AdvStringGridDevis, col, 2), col < 3);
        EXPECT_EQ(isEditableCell(SheetGridKind::Envelope, s.AdvStringGridEnveloppe, col, 1), col == 1 || col == 2);
    }

    const WeighingSheet before = s;
    // The last value lies one past the totals row, so a row outside the grid must be turned away
    // too.
    for (int row : {0, 1, correctionsTotals, correctionsTotals + 1}) {
        EXPECT_FALSE(s.ButtonSuppCorrectionClick(row));
        EXPECT_FALSE(s.DelCorrectLineClick(row));
    }
    for (int row : {0, 1, loadingTotals})
        EXPECT_FALSE(s.ButtonSuppDevisClick(row));
    EXPECT_EQ(s.AdvStringGridCorrection, before.AdvStringGridCorrection);
    EXPECT_EQ(s.AdvStringGridDevis, before.AdvStringGridDevis);

    // An edit reaching a totals row changes nothing.
    edit(s, Grid::Loading, 2, loadingTotals, "10");
    edit(s, Grid::Corrections, 1, correctionsTotals, "10");
    EXPECT_EQ(s.AdvStringGridDevis.text(3, loadingTotals), before.AdvStringGridDevis.text(3, loadingTotals));
    EXPECT_EQ(s.STMasseVide, "605.00");
}

TEST(SheetRows, RemovingACorrectionRecomputesTheTotals)
{
    WeighingSheet s = sheetWithARowInEachGrid();
    ASSERT_EQ(s.STMasseVide, "605.00");
    // An empty result does not prove that a row was removed, because the button answers the same
    // for rows it leaves alone. The row count below, down to header, weighed aircraft and totals,
    // is the real check.
    EXPECT_FALSE(s.ButtonSuppCorrectionClick(2));
    EXPECT_EQ(s.AdvStringGridCorrection.rowCount(), 3);
    EXPECT_EQ(s.STMasseVide, "650.00");
    EXPECT_EQ(s.STDrefcorr, "2.3000");
    EXPECT_EQ(s.AdvStringGridDevis.text(2, 1), "650.00"); // and the loading example follows
}

TEST(SheetRows, AddingRowsNeedsTheLastOneToRead)
{
    WeighingSheet s = sheetWithARowInEachGrid();
    // Corrections: "+" gives a row of zeros above the totals, the menu an empty one.
    EXPECT_EQ(s.ButtonAddCorrectionClick(), (CellPosition{0, 3}));
    // Zeros count as readable, so the menu can add another row straight after this one.
    EXPECT_EQ(s.AdvStringGridCorrection.text(2, 3), "0.0000");
    EXPECT_EQ(s.AddCorrectLineClick(), (CellPosition{0, 5})); // the cursor on the totals row
    EXPECT_EQ(s.AdvStringGridCorrection.text(2, 4), "");
    // Row 4 was left empty and does not read, so no further row is added. The count stays at six:
    // header, weighed aircraft, three corrections and totals.
    EXPECT_EQ(s.ButtonAddCorrectionClick(), std::nullopt);
    EXPECT_EQ(s.AdvStringGridCorrection.rowCount(), 6);

    // Envelope: a numbered row after a point that reads, none after one that does not.
    EXPECT_EQ(s.ButtonAddPointClick(), (CellPosition{1, 2}));
    EXPECT_EQ(s.AdvStringGridEnveloppe.text(0, 2), "2");
    // Point 2 has no values yet, so a second click adds nothing.
    EXPECT_EQ(s.ButtonAddPointClick(), std::nullopt);

    // Loading example: an empty line above the last loading line, the
    // cursor on its label; empty, it weighs nothing.
    const QString lastLine = s.AdvStringGridDevis.text(0, 6);
    // The totals are kept as text because the new line pushes them from row 7 to row 8.
    const QStringList totals{s.AdvStringGridDevis.text(1, 7), s.AdvStringGridDevis.text(2, 7),
                             s.AdvStringGridDevis.text(3, 7)};
    EXPECT_EQ(s.ButtonAddDevisClick(), (CellPosition{0, 6}));
    EXPECT_EQ(s.AdvStringGridDevis.rowCount(), 9);
    EXPECT_EQ(s.AdvStringGridDevis.text(0, 6), "");
    EXPECT_EQ(s.AdvStringGridDevis.text(0, 7), lastLine);
    EXPECT_EQ(s.AdvStringGridDevis.text(0, 8), "Appareil équipé");
    s.ButtonGraphClick();
    // An empty line is left out of the sums, so mass, arm and moment stay as they were and the
    // bubble is still drawn.
    EXPECT_EQ((QStringList{s.AdvStringGridDevis.text(1, 8), s.AdvStringGridDevis.text(2, 8),
                           s.AdvStringGridDevis.text(3, 8)}),
              totals);
    EXPECT_TRUE(s.chart.bubble);
    s.AdvStringGridDevis.setText(1, 6, "0");
    EXPECT_FALSE(s.AdvStringGridDevisEditCellDone(1, 6));
    s.AdvStringGridDevis.setText(2, 6, "0");
    EXPECT_FALSE(s.AdvStringGridDevisEditCellDone(2, 6));
    EXPECT_EQ(s.AdvStringGridDevis.text(2, 8), "605.00");
    // Row 7 is the line that was last before the insertion. Without it the grid is back to eight
    // rows, and the line of zeros stays.
    EXPECT_FALSE(s.ButtonSuppDevisClick(7));
    EXPECT_EQ(s.AdvStringGridDevis.rowCount(), 8);
}

TEST(SheetRows, MovingAnEnvelopePointSwapsItsValuesNotItsNumber)
{
    WeighingSheet s = computedSheet();
    addEnvelope(s, {{"2.1", "700"}, {"2.5", "700"}, {"2.3", "900"}});
    // The first point cannot go up nor the last one down; an empty result reports that nothing
    // moved.
    EXPECT_EQ(s.SpinPosUpClick(1), std::nullopt);
    EXPECT_EQ(s.SpinPosDownClick(3), std::nullopt);
    // The answer is the row the point moved to, so the cursor can follow it through repeated
    // clicks.
    EXPECT_EQ(s.SpinPosUpClick(3), (CellPosition{1, 2}));
    const GridModel& g = s.AdvStringGridEnveloppe;
    EXPECT_EQ(g.text(1, 2), "2.3000");
    EXPECT_EQ(g.text(2, 2), "900.00");
    EXPECT_EQ(g.text(1, 3), "2.5000");
    EXPECT_EQ(g.text(0, 3), "3");
    EXPECT_EQ(s.chart.edges.at(1).from.y, 900); // redrawn in the new order
    // After the first move the order is 2.1, 2.3, 2.5. Moving the first point down swaps it with
    // 2.3, which lands in row 1.
    EXPECT_EQ(s.SpinPosDownClick(1), (CellPosition{1, 2}));
    EXPECT_EQ(g.text(1, 1), "2.3000");
    // A last point that does not read blocks every move.
    s.AdvStringGridEnveloppe.setText(2, 3, QString());
    EXPECT_EQ(s.SpinPosDownClick(1), std::nullopt);
}

TEST(SheetRows, APointAddedUnderTheCursorIsCheckedLikeATypedOne)
{
    struct Case {
        long double y;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {-1, QStringLiteral("Une masse <=0 est impossible")},
        {1000.5L,
         QStringLiteral("L'enveloppe de centrage ne peut pas dépasser la masse maximale au décollage enregistrée "
                        "précédement (1000.00 kg)")},
        {600, QStringLiteral(
                  "L'enveloppe de centrage ne peut pas aller en dessous de la masse à vide calculée (605.00 kg)")},
        {605, std::nullopt},
    };
    for (const Case& c : cases) {
        WeighingSheet s = sheetWithARowInEachGrid();
        // The menu action takes its point from the last cursor position, so the move has to come
        // first.
        s.Chart1MouseMove(2.25L, c.y);
        EXPECT_EQ(s.Ajouterunpointici1Click(), c.message) << double(c.y);
        // Two rows are the header and the point already there; a refused point must not leave an
        // empty third one behind.
        EXPECT_EQ(s.AdvStringGridEnveloppe.rowCount(), c.message ? 2 : 3);
        if (!c.message) {
            EXPECT_EQ(s.AdvStringGridEnveloppe.text(0, 2), "2");
            EXPECT_EQ(s.AdvStringGridEnveloppe.text(1, 2), "2.2500");
            EXPECT_EQ(s.AdvStringGridEnveloppe.text(2, 2), "605.00");
            // Two points give two edges, one there and one back.
            EXPECT_EQ(s.chart.edges.size(), 2u);
        }
    }
}

TEST(SheetGrids, FormateGrillesRewritesNumbersByColumn)
{
    struct Case {
        const char* legend;
        const char* envelopeX;
    };
    // The legend sets the format of the envelope's x: four decimals for arms, two for moments.
    // Under any other legend the text is left alone, so even the comma stays.
    for (const Case& c : {Case{"Bras de levier (m)", "2.3500"}, Case{"Moment (mkg)", "2.35"}, Case{"Autre", "2,35"}}) {
        WeighingSheet s;
        s.AdvStringGrid1.setText(1, 1, "312.4");
        s.AdvStringGridCorrection.setText(2, 1, "2");
        s.AdvStringGridCorrection.setText(3, 1, "1e2");
        s.AdvStringGridEnveloppe.setRowCount(2);
        // The legend is a plain char pointer, so it is turned into a string to compare the
        // characters and not the addresses.
        s.AdvStringGridEnveloppe.setText(1, 1, c.legend == std::string("Autre") ? "2,35" : "2.35");
        s.AdvStringGridEnveloppe.setText(2, 1, "700");
        s.AdvStringGridDevis.setText(1, 3, "2.1");
        s.AdvStringGridDevis.setText(2, 3, "abc");
        s.FormateGrilles(QString::fromUtf8(c.legend), QString());
        EXPECT_EQ(s.AdvStringGrid1.text(1, 1), "312.40");
        // A scale cell that was not typed is filled with 0.00, whereas unreadable text in the
        // loading grid is kept below for the user to mend.
        EXPECT_EQ(s.AdvStringGrid1.text(2, 1), "0.00");
        EXPECT_EQ(s.AdvStringGridCorrection.text(2, 1), "2.0000");
        EXPECT_EQ(s.AdvStringGridCorrection.text(3, 1), "100.00");
        EXPECT_EQ(s.AdvStringGridEnveloppe.text(1, 1), c.envelopeX) << c.legend;
        EXPECT_EQ(s.AdvStringGridEnveloppe.text(2, 1), "700.00");
        EXPECT_EQ(s.AdvStringGridDevis.text(1, 3), "2.1000");
        EXPECT_EQ(s.AdvStringGridDevis.text(2, 3), "abc");
        // Properties may be absent for a cell, so their presence is asserted before they are
        // dereferenced. The cell is right-aligned even though its text could not be formatted.
        ASSERT_TRUE(s.AdvStringGridDevis.properties(2, 3));
        EXPECT_EQ(s.AdvStringGridDevis.properties(2, 3)->alignment, CellAlignment::Right);
    }
}
