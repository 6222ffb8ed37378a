/*
 * Handles edits in the corrections, envelope and loading grids of the sheet. The corrections and
 * loading handlers bring the row into its number format, read it back, refuse a bad edited cell
 * with a message and, once the row is complete, write its moment and renew what depends on it; the
 * envelope handler leaves the checking to checkEnvelopeCell and passes it the mass limits as a
 * callback. The change handlers only note the cell being edited, and the validate buttons run the
 * cell handler on that noted cell. A mass limit that gives no value is not applied.
 */
#include "weighing/WeighingSheet.h"

#include "engine/NumberText.h"
#include "weighing/EnvelopeGrid.h"

namespace zentrova {

namespace {

const QString kMass = QStringLiteral("%.2f");
const QString kArm = QStringLiteral("%.4f");

QString overMtow(const QString& mtow)
{
    return QStringLiteral("Vous ne pouvez pas dépasser la masse maximale au décollage enregistrée précédement (") +
           mtow + QStringLiteral(" kg)");
}

// The totals row is computed; an edit reaching it (a grid file with other
// fixed parts, a script) changes nothing.
bool isValueCell(const GridModel& grid, int col, int row)
{
    // Row 0 is the header and column 0 holds the labels. With 6 rows and one footer row, rows 1 to
    // 4 pass and row 5, the totals, does not.
    return row > 0 && col > 0 && grid.contains(col, row) && row < grid.rowCount() - grid.fixedFooterRows;
}

} // namespace

// Column 1 is the mass and column 2 the arm. A message concerns only the cell just edited: when
// the other cell of the row does not read, the edit ends silently, so a row can be filled in one
// cell at a time.
std::optional<CellMessage> WeighingSheet::AdvStringGridCorrectionEditCellDone(int ACol, int ARow)
{
    GridModel& g = AdvStringGridCorrection;
    // The moment goes into column 3, so the grid needs at least four columns.
    if (!isValueCell(g, ACol, ARow) || g.colCount() < 4)
        return std::nullopt;
    reformatCell(g, 1, ARow, kMass);
    reformatCell(g, 2, ARow, kArm);
    const std::optional<long double> m = readCell(g, 1, ARow);
    const std::optional<long double> d = readCell(g, 2, ARow);
    const std::optional<long double> T = mtow();
    if (ACol == 2 && !d)
        return CellMessage{QStringLiteral("Bras de levier incorrect"), ACol, ARow};
    if (ACol == 1) {
        if (!m)
            return CellMessage{QStringLiteral("Masse incorrecte"), ACol, ARow};
        if (T && *m > *T)
            return CellMessage{overMtow(StMTow), ACol, ARow};
    }
    if (!m || !d || (T && *m > *T))
        return std::nullopt;
    // A mass of 80.00 at an arm of 1.2500 gives a moment of 100.00.
    g.setText(3, ARow, formatFixed(*m * *d, 2));
    // Nothing weighed yet, nothing to correct. Once weighed, the corrected
    // mass follows the rows even while the formula pair gives no arm.
    const std::optional<long double> M = readNumber(STMasseMesuree);
    if (!M || *M == 0)
        return std::nullopt;
    const std::optional<long double> armAsWeighed = valueOf(StCalcul2, armAsWeighed_);
    MajCorrections(*M, armAsWeighed);
    if (!armAsWeighed)
        return std::nullopt;
    DessineGraphe();
    afterRedraw();
    return std::nullopt;
}

// Both limits are inclusive: with a maximum of 750 and a corrected empty mass of 450, the masses
// 450 and 750 pass while 449.99 and 750.01 are refused. The test for a positive mass comes first
// and holds even when neither limit is known.
std::optional<QString> WeighingSheet::envelopeMassMessage(long double y) const
{
    if (std::optional<QString> why = nonPositiveMassMessage(y))
        return why;
    if (const std::optional<long double> T = mtow(); T && y > *T)
        return QStringLiteral("L'enveloppe de centrage ne peut pas dépasser la masse maximale au décollage "
                              "enregistrée précédement (") +
               StMTow + QStringLiteral(" kg)");
    if (const std::optional<long double> E = correctedEmptyMass(); E && y < *E)
        return QStringLiteral("L'enveloppe de centrage ne peut pas aller en dessous de la masse à vide calculée (") +
               STMasseVide + QStringLiteral(" kg)");
    return std::nullopt;
}

std::optional<CellMessage> WeighingSheet::AdvStringGridEnveloppeEditCellDone(int ACol, int ARow)
{
    const EnvelopeCellCheck checked = checkEnvelopeCell(AdvStringGridEnveloppe, ACol, ARow, Lblegabs,
                                                        [this](long double y) { return envelopeMassMessage(y); });
    // An incomplete point without a message is no error: the edit stands and the chart is not
    // redrawn for it.
    if (checked.message || !checked.pointComplete)
        return checked.message;
    chart.visible = false;
    DessineGraphe();
    afterRedraw();
    return std::nullopt;
}

// Here the distance is in column 1 and the mass in column 2, the reverse of the corrections grid.
std::optional<CellMessage> WeighingSheet::AdvStringGridDevisEditCellDone(int ACol, int ARow)
{
    GridModel& g = AdvStringGridDevis;
    if (!isValueCell(g, ACol, ARow) || g.colCount() < 4)
        return std::nullopt;
    alignCellRight(g, ACol, ARow);
    reformatCell(g, 1, ARow, kArm);
    reformatCell(g, 2, ARow, kMass);
    reformatCell(g, 3, ARow, kMass);
    const std::optional<long double> d = readCell(g, 1, ARow);
    const std::optional<long double> m = readCell(g, 2, ARow);
    const std::optional<long double> T = mtow();
    if (ACol == 1 && !d)
        return CellMessage{QStringLiteral("Distance au C.G incorrect"), ACol, ARow};
    if (ACol == 2) {
        if (!m)
            return CellMessage{QStringLiteral("Masse incorrecte"), ACol, ARow};
        // A correction may take mass away, a loading line may not.
        if (*m < 0)
            return CellMessage{QStringLiteral("Une masse <0 est impossible"), ACol, ARow};
        if (T && *m > *T)
            return CellMessage{overMtow(StMTow), ACol, ARow};
    }
    if (!d || !m || *m < 0 || (T && *m > *T))
        return std::nullopt;
    // The moment is the one loadingMoment gives for the row, failing that distance times mass:
    // 0.4000 times 150.00 gives 60.00.
    g.setText(3, ARow, formatFixed(loadingMoment(ARow).value_or(*d * *m), 2));
    fillLoadingTotals();
    DessineGraphe();
    afterRedraw();
    return std::nullopt;
}

void WeighingSheet::AdvStringGridCorrectionEditChange(int ACol, int ARow)
{
    // Kept for ButtonValidCorrectionClick, which is given no cell by its caller.
    thecolcorrection = ACol;
    therowcorrection = ARow;
}

void WeighingSheet::AdvStringGridEnveloppeEditChange(int ACol, int ARow)
{
    thecol = ACol;
    therow = ARow;
}

void WeighingSheet::AdvStringGridDevisEditChange(int ACol, int ARow)
{
    thecoldevis = ACol;
    therowdevis = ARow;
}

std::optional<CellMessage> WeighingSheet::ButtonValidCorrectionClick()
{
    // Column 0 and row 0 hold no values, so a zero in either leaves nothing to validate.
    if (thecolcorrection == 0 || therowcorrection == 0)
        return std::nullopt;
    return AdvStringGridCorrectionEditCellDone(thecolcorrection, therowcorrection);
}

std::optional<CellMessage> WeighingSheet::ButtonValidClick()
{
    if (thecol == 0 || therow == 0)
        return std::nullopt;
    return AdvStringGridEnveloppeEditCellDone(thecol, therow);
}

std::optional<CellMessage> WeighingSheet::ButtonValidDevisClick()
{
    if (thecoldevis == 0 || therowdevis == 0)
        return std::nullopt;
    return AdvStringGridDevisEditCellDone(thecoldevis, therowdevis);
}

} // namespace zentrova
