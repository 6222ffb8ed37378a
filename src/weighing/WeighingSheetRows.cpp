/*
 * Adds, removes and moves rows of the corrections, envelope and loading grids, and adds envelope
 * points at the chart position held in stx and sty. Correction and loading rows lie between a
 * header and a last row of totals, so these methods insert above the totals and never remove row
 * 1. After such a removal the cell handler runs again on cell (1, 1) to renew the figures. A
 * returned cell position is where the caller should put the cursor.
 */
#include "weighing/WeighingSheet.h"

#include "weighing/EnvelopeGrid.h"

#include <utility>

namespace zentrova {

namespace {

// Row 1 of the corrections and of the loading example is worked out, not
// typed: only a row of the operator's own has to be complete before the
// next comes.
bool lastRowReads(const GridModel& grid, int colA, int colB, int row)
{
    // With three rows, the last row above the totals is row 1 and passes unread, so the first row
    // of the operator's own can always be added.
    return row < 2 || (readCell(grid, colA, row) && readCell(grid, colB, row));
}

// The first text also picks the format of column 2: after "0.00", a mass, comes an arm with four
// decimals; after anything else comes a mass with two.
void putZeros(GridModel& grid, int row, const QString& first)
{
    grid.setText(1, row, first);
    grid.setText(2, row, first == QStringLiteral("0.00") ? QStringLiteral("0.0000") : QStringLiteral("0.00"));
    grid.setText(3, row, QStringLiteral("0.00"));
    for (int c = 1; c <= 3; ++c)
        alignCellRight(grid, c, row);
}

} // namespace

std::optional<CellPosition> WeighingSheet::ButtonAddCorrectionClick()
{
    GridModel& g = AdvStringGridCorrection;
    const int n = g.rowCount();
    // Header, row 1 and totals make three rows; with fewer, n - 2 would point at the header or
    // before it.
    if (n < 3 || !lastRowReads(g, 2, 3, n - 2))
        return std::nullopt;
    // With 5 rows the totals are row 4: the new row takes index 4 and the totals move down to 5.
    g.insertRow(n - 1);
    putZeros(g, n - 1, QStringLiteral("0.00"));
    return CellPosition{0, n - 1};
}

std::optional<CellPosition> WeighingSheet::AddCorrectLineClick()
{
    GridModel& g = AdvStringGridCorrection;
    const int n = g.rowCount();
    if (n < 3 || !lastRowReads(g, 2, 3, n - 2))
        return std::nullopt;
    g.insertRow(n - 1);
    return CellPosition{0, n};
}

std::optional<CellMessage> WeighingSheet::ButtonSuppCorrectionClick(int selectedRow)
{
    GridModel& g = AdvStringGridCorrection;
    // Row 1 is worked out and the last row holds the totals, so neither can be removed.
    if (selectedRow < 2 || selectedRow >= g.rowCount() - 1)
        return std::nullopt;
    g.removeRow(selectedRow);
    return AdvStringGridCorrectionEditCellDone(1, 1);
}

std::optional<CellMessage> WeighingSheet::DelCorrectLineClick(int selectedRow)
{
    GridModel& g = AdvStringGridCorrection;
    // Tested here as well, so that a refused removal does not redraw the chart.
    if (selectedRow < 2 || selectedRow >= g.rowCount() - 1)
        return std::nullopt;
    std::optional<CellMessage> message = ButtonSuppCorrectionClick(selectedRow);
    // The cell handler returns before drawing when nothing is weighed or row 1 is incomplete, so
    // the chart is drawn here in any case.
    DessineGraphe();
    return message;
}

std::optional<CellPosition> WeighingSheet::ButtonAddPointClick() { return addEnvelopePoint(AdvStringGridEnveloppe); }

bool WeighingSheet::ButtonSupppointClick(int selectedRow)
{
    if (!removeEnvelopePoint(AdvStringGridEnveloppe, selectedRow))
        return false;
    DessineGraphe();
    return true;
}

std::optional<CellPosition> WeighingSheet::SpinPosUpClick(int selectedRow)
{
    const std::optional<CellPosition> to = moveEnvelopePoint(AdvStringGridEnveloppe, selectedRow, -1);
    if (to)
        DessineGraphe();
    return to;
}

std::optional<CellPosition> WeighingSheet::SpinPosDownClick(int selectedRow)
{
    const std::optional<CellPosition> to = moveEnvelopePoint(AdvStringGridEnveloppe, selectedRow, 1);
    if (to)
        DessineGraphe();
    return to;
}

std::optional<QString> WeighingSheet::Ajouterunpointici1Click()
{
    const std::optional<long double> y = readNumber(sty);
    // Both coordinates must read, but only the mass has limits to respect.
    if (!y || !readNumber(stx))
        return std::nullopt;
    if (const std::optional<QString> why = envelopeMassMessage(*y))
        return why;
    AjoutePointEnveloppe(stx, sty);
    return std::nullopt;
}

// Checks only that both texts are numbers; a caller must test the mass with envelopeMassMessage
// first.
bool WeighingSheet::AjoutePointEnveloppe(const QString& x, const QString& y)
{
    if (!readNumber(x) || !readNumber(y))
        return false;
    GridModel& g = AdvStringGridEnveloppe;
    // This grid has no totals row, so a point is appended. With a header and three points n is 4,
    // which is both the new row and its point number.
    const int n = g.rowCount();
    g.insertRow(n);
    g.setText(0, n, QString::number(n));
    g.setText(1, n, x);
    g.setText(2, n, y);
    DessineGraphe();
    groupBoxesVisible = true;
    return true;
}

std::optional<CellPosition> WeighingSheet::ButtonAddDevisClick()
{
    GridModel& g = AdvStringGridDevis;
    const int n = g.rowCount();
    if (n < 3 || !lastRowReads(g, 2, 3, n - 2))
        return std::nullopt;
    // An empty line above the last loading line, the cursor on its label;
    // it weighs nothing until it is filled in.
    g.insertRow(n - 2);
    return CellPosition{0, n - 2};
}

std::optional<CellMessage> WeighingSheet::ButtonSuppDevisClick(int selectedRow)
{
    GridModel& g = AdvStringGridDevis;
    if (selectedRow < 2 || selectedRow >= g.rowCount() - 1)
        return std::nullopt;
    g.removeRow(selectedRow);
    std::optional<CellMessage> message = AdvStringGridDevisEditCellDone(1, 1);
    // Covers the case where the cell handler stops at an incomplete row 1 and draws nothing.
    DessineGraphe();
    return message;
}

} // namespace zentrova
